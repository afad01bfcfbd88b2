// Channel handles shared by the backends: the voice index in the low byte,
// the voice's generation above it. A voice's generation moves on every time
// it is released, so handles kept past the end of their sound go stale.
#pragma once

#include <cstdint>

constexpr int32_t kMaxVoices = 256;
constexpr uint32_t kGenerationMask = 0x7FFFFF;

constexpr int32_t EncodeChannel(int32_t index, uint32_t generation)
{
    return static_cast<int32_t>(((generation & kGenerationMask) << 8) | static_cast<uint32_t>(index));
}

// False for negative handles, which are never channels.
constexpr bool DecodeChannel(int32_t handle, int32_t& index, uint32_t& generation)
{
    if (handle < 0)
        return false;
    index = handle & 0xFF;
    generation = static_cast<uint32_t>(handle) >> 8;
    return true;
}

// Never 0, so no valid handle is below kMaxVoices and a zeroed handle is dead.
constexpr uint32_t NextGeneration(uint32_t generation)
{
    const uint32_t next = (generation + 1) & kGenerationMask;
    return next == 0 ? 1 : next;
}
