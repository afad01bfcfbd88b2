// Message boxes shown as Qt message boxes, for the programs' Qt windows.
#pragma once

#include "MessageBox.h"

#include <functional>
#include <utility>

class TQtMessageBoxes : public IMessageBoxes {
public:
    // quitPending, when given, tells that the program is asked to end, by a
    // request that arrives outside Qt's queue: it closes an open box with the
    // safe answer.
    explicit TQtMessageBoxes(std::function<bool()> quitPending = {}) : FQuitPending(std::move(quitPending)) {}
    TMsgResult Show(const std::string& caption, const std::string& text, TMsgButtons buttons,
                    TMsgIcon icon) override;

private:
    std::function<bool()> FQuitPending;
};
