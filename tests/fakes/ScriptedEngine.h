#pragma once

// The engine's screen as a script: each confirmation and each message box takes the next
// answer given, and every screen event is recorded in order ("confirm NAME",
// "message CAPTION TYPE BODY", "notice TEXT" for a box that does not wait, "show"), so a test
// sees what came before what.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/AppEngine.h"
#include "engine/MessageBoxTypes.h"

namespace quillmere::test {

struct ScreenScript {
    bool AnswerConfirmation(const std::string& name) {
        events.push_back("confirm " + name);
        if (confirmations.empty())
            return confirmWhenUnscripted;
        const bool answer = confirmations.front();
        confirmations.pop_front();
        return answer;
    }
    // Unscripted boxes are closed with OK.
    int AnswerMessageBox(const std::string& body, const std::string& caption, unsigned type) {
        events.push_back("message " + caption + " " + std::to_string(type) + " " + body);
        if (messageAnswers.empty())
            return mb::kIdOk;
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    void RecordShow() { events.push_back("show"); }
    // The desktop shortcut dialog: recorded, and ends with the choice given (none: Cancel).
    std::optional<SelectedFunction> AnswerSelectFunction() {
        events.push_back("select function dialog");
        return selectFunctionAnswer;
    }
    // The hibernate-and-resume dialog: recorded, and ends with the wake time given (none: Cancel).
    std::optional<Moment> AnswerHibernateDialog() {
        events.push_back("hibernate dialog");
        return hibernateDialogAnswer;
    }

    std::size_t Confirmations() const {
        std::size_t count = 0;
        for (const std::string& event : events)
            count += event.rfind("confirm ", 0) == 0 ? 1 : 0;
        return count;
    }

    std::deque<bool> confirmations;
    bool confirmWhenUnscripted = true;
    std::deque<int> messageAnswers;
    std::optional<Moment> hibernateDialogAnswer;
    std::optional<SelectedFunction> selectFunctionAnswer;
    std::vector<std::string> events;
};

// The real engine with its screen answered by the script.
class ScriptedEngine : public CAppEngine, public ScreenScript {
public:
    using CAppEngine::CAppEngine;

protected:
    bool RunConfirmationDialog(const std::string& name) override { return AnswerConfirmation(name); }
    int ShowMessageBox(const std::string& body, const std::string& caption, unsigned type) override {
        return AnswerMessageBox(body, caption, type);
    }
    void ShowMainWindow() override { RecordShow(); }
    std::optional<Moment> RunHibernateAndResumeDialog() override { return AnswerHibernateDialog(); }
    std::optional<SelectedFunction> RunSelectFunctionDialog() override { return AnswerSelectFunction(); }
    void SetWaitCursor(bool on) override { events.push_back(on ? "wait cursor" : "normal cursor"); }
    void ShowNotice(const std::string& text) override { events.push_back("notice " + text); }
};

}  // namespace quillmere::test
