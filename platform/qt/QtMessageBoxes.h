// Message boxes shown as Qt message boxes, for the programs' Qt windows.
#pragma once

#include "MessageBox.h"

class TQtMessageBoxes : public IMessageBoxes {
public:
    TMsgResult Show(const std::string& caption, const std::string& text, TMsgButtons buttons,
                    TMsgIcon icon) override;
};
