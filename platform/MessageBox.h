// Modal message boxes, behind one replaceable interface.
//
// The program shows real boxes; tests install a recorder, since a real box
// would block a headless run forever.
#pragma once

#include <string>

enum class TMsgButtons { Ok, YesNo };
enum class TMsgIcon { Stop, Exclamation, Information, Question };
enum class TMsgResult { Ok, Yes, No };

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Caption and text are the game's own 8-bit (code page 1250) strings.
    virtual TMsgResult Show(const std::string& caption, const std::string& text, TMsgButtons buttons,
                            TMsgIcon icon) = 0;
};

// The answer when nobody could be asked, or a box was closed because the
// program is to end: the one that never goes on with what was asked.
TMsgResult SafeAnswer(TMsgButtons buttons);

// Installs the implementation used by ShowMessageBox and returns the one it
// replaces; nullptr restores the fallback, which prints to standard error and
// answers Ok or No.
IMessageBoxes* SetMessageBoxes(IMessageBoxes* boxes);

TMsgResult ShowMessageBox(const std::string& caption, const std::string& text, TMsgButtons buttons,
                          TMsgIcon icon);
