// Message boxes of the configuration tool, shown as Qt message boxes.
#pragma once

#include "MessageBox.h"

class TQtMessageBoxes : public IMessageBoxes {
public:
    TMsgResult Show(const std::string& caption, const std::string& text, TMsgButtons buttons,
                    TMsgIcon icon) override;
};
