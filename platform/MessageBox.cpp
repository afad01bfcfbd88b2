/*
 * Sends each message box request through one process-wide pointer. The pointer is borrowed, so an
 * installed object must outlive its use here or be replaced first.
 */
#include "MessageBox.h"

#include <cstdio>

namespace {
IMessageBoxes* g_boxes = nullptr;
}

TMsgResult SafeAnswer(TMsgButtons buttons)
{
    return buttons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Ok;
}

IMessageBoxes* SetMessageBoxes(IMessageBoxes* boxes)
{
    // Handed back so a caller can reinstall it later.
    IMessageBoxes* previous = g_boxes;
    g_boxes = boxes;
    return previous;
}

TMsgResult ShowMessageBox(const std::string& caption, const std::string& text, TMsgButtons buttons,
                          TMsgIcon icon)
{
    if (g_boxes)
        return g_boxes->Show(caption, text, buttons, icon);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return SafeAnswer(buttons);
}
