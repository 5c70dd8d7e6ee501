#pragma once

// Answers the program's message boxes from a script while it lives, and records what each
// box showed. A box beyond the answers gets No (Ok for a box without No) at once, unshown;
// a box that only tells is shown for real and left open, as the program leaves it.

#include <QString>
#include <deque>
#include <vector>

#include "qt/MessageBox.h"

namespace quillmere::test {

class ScriptedMessageBoxes : public IMessageBoxScript {
public:
    struct Seen {
        MessageBoxRequest request;
        bool modal = true;
    };

    ScriptedMessageBoxes() { CMessageBox::SetScript(this); }
    ~ScriptedMessageBoxes() override { CMessageBox::SetScript(nullptr); }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // The next box's answer; with a delay, the box is shown for real, modal as the program
    // makes it, and the button pressed after that long (kNever: left open).
    void Reply(QMessageBox::StandardButton button, int afterMs = kAtOnce) { answers.push_back({button, afterMs}); }

    // The boxes that asked, and their texts.
    std::vector<MessageBoxRequest> Asked() const {
        std::vector<MessageBoxRequest> asked;
        for (const Seen& box : seen) {
            if (box.modal)
                asked.push_back(box.request);
        }
        return asked;
    }
    std::vector<QString> AskedTexts() const {
        std::vector<QString> texts;
        for (const MessageBoxRequest& box : Asked())
            texts.push_back(box.text);
        return texts;
    }

    Answer Next(const MessageBoxRequest& request, bool modal) override {
        seen.push_back({request, modal});
        if (!modal)
            return {QMessageBox::Ok, kNever};
        if (answers.empty())
            return {request.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok, kAtOnce};
        const Answer next = answers.front();
        answers.pop_front();
        return next;
    }

    std::deque<Answer> answers;
    std::vector<Seen> seen;
};

}  // namespace quillmere::test
