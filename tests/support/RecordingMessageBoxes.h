// A message-box double: records every box and answers from a script, so
// headless tests never block on a real dialog.
#pragma once

#include "MessageBox.h"

#include <deque>
#include <string>
#include <vector>

class TRecordingMessageBoxes : public IMessageBoxes {
public:
    struct TBox {
        std::string Caption;
        std::string Text;
        TMsgButtons Buttons;
        TMsgIcon Icon;
    };

    // Installed for as long as it lives.
    TRecordingMessageBoxes() { SetMessageBoxes(this); }
    ~TRecordingMessageBoxes() override { SetMessageBoxes(nullptr); }
    TRecordingMessageBoxes(const TRecordingMessageBoxes&) = delete;
    TRecordingMessageBoxes& operator=(const TRecordingMessageBoxes&) = delete;

    // Each box is answered by the next scripted answer; without one, by
    // "No" when it asks yes or no and "OK" otherwise.
    TMsgResult Show(const std::string& caption, const std::string& text, TMsgButtons buttons,
                    TMsgIcon icon) override
    {
        Boxes.push_back({caption, text, buttons, icon});
        if (!Answers.empty()) {
            const TMsgResult answer = Answers.front();
            Answers.pop_front();
            return answer;
        }
        return buttons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Ok;
    }

    std::vector<TBox> Boxes;
    std::deque<TMsgResult> Answers;
};
