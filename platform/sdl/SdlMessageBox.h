// SDL's message box, and the small program that shows it for the game.
//
// While SDL's box is open, SDL waits for it and nothing else runs: a request
// to end the program would only queue a quit event that nobody reads. So the
// game has the box shown by a helper process and keeps watching for a quit
// meanwhile; the helper never outlives the game.
#pragma once

#include "MessageBox.h"

#include <optional>
#include <string>

struct SDL_Window;

// The helper program's file name, in the game's folder.
inline constexpr char kMessageBoxHelper[] = "CzolgiBox";

// The helper writes the player's answer, one byte holding the TMsgResult
// value, to this descriptor, and only once the player has answered. Its exit
// status says nothing: Xlib's default error handler, a crash or a runtime's
// own exit must never pass for an answer.
inline constexpr int kAnswerDescriptor = 3;

// Shows the box in this process and waits for it; nothing when no box can be
// shown. Title and text are UTF-8.
std::optional<TMsgResult> ShowSdlMessageBox(const std::string& title, const std::string& text,
                                            TMsgButtons buttons, TMsgIcon icon, SDL_Window* owner);
