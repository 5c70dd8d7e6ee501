#include "hotkeys/DlgSystemWideKeys.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "commands/CommandIds.h"
#include "hotkeys/HotKeyCommand.h"
#include "hotkeys/HotKeyEdit.h"
#include "hotkeys/SystemWideKeys.h"
#include "qt/DialogFrame.h"
#include "qt/ICommandHost.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/OkCancelButtons.h"
#include "qt/ProgramIcon.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "system/IHotKeys.h"

namespace quillmere {
namespace {

namespace texts = hotkey::texts;

QString Latin(const char* text) { return QString::fromLatin1(text); }

struct Group {
    const char* title;
    std::initializer_list<int> ids;
    int column;
};

// The dialog's groups and the hot keys in each, top to bottom. Two columns of six rows:
// the twelve rows one below the other made the dialog taller than a screen at a scale
// factor of 2.
const Group kGroups[] = {
    {texts::kComputerGroup, {1015, 1019, 1021, 1027, 1017, 1030}, 0},
    {texts::kOthersGroup, {1007, 1008, 1009, 1010}, 1},
    {texts::kBrowserGroup, {1023, 1013}, 1},
};

// The program as the user types it: its name where the search path finds this program
// under it, else its whole path.
std::string CommandProgram(const std::string& executable) {
    const QString program = FromLocal(executable);
    const QString onPath = QStandardPaths::findExecutable(QFileInfo(program).fileName());
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == QFileInfo(program).canonicalFilePath())
        return ToLocal(QFileInfo(program).fileName());
    return executable;
}

}  // namespace

CDlgSystemWideKeys::CDlgSystemWideKeys(const Services& services, QWidget* parent)
    : QDialog(parent),
      settings_(services.settings),
      hotKeys_(services.hotKeys),
      frameWindow_(services.frame ? services.frame->CommandWindow() : nullptr),
      frame_(services.frame),
      controller_(*this, services.settings, services.hotKeys) {
    UseDialogFrame(*this);
    setObjectName(QStringLiteral("DlgSystemWideKeys"));
    setWindowTitle(FromLocal(texts::Title()));
    setWindowIcon(ProgramIcon());
    BuildControls();
    controller_.Open();
}

CDlgSystemWideKeys::~CDlgSystemWideKeys() = default;

CHotKeyEdit* CDlgSystemWideKeys::Control(int hotKeyId) const {
    const std::vector<HotKeyEntry>& table = HotKeyTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == hotKeyId)
            return controls_[i];
    }
    return nullptr;
}

void CDlgSystemWideKeys::BuildControls() {
    const std::vector<HotKeyEntry>& table = HotKeyTable();
    controls_.assign(table.size(), nullptr);

    auto* intro = new QLabel(Latin(texts::kIntro), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    // Where the desktop lets no program hold a key, the note gives the command line to bind
    // in the desktop's own keyboard settings, and each action's code stands beside it.
    const bool available = hotKeys_.Available();
    const std::string program = available ? std::string() : CommandProgram(settings_.GetExecutablePath());
    QLabel* noWay = nullptr;
    if (!available) {
        noWay = new QLabel(FromLocal(texts::NoWayNote(program)), this);
        noWay->setObjectName(QStringLiteral("noWayNote"));
    }
    QVBoxLayout* column[2] = {new QVBoxLayout, new QVBoxLayout};
    auto* columns = new QHBoxLayout;
    for (QVBoxLayout* each : column)
        columns->addLayout(each);
    layout->addLayout(columns);

    // Each group lays out its own rows: with the labels' column as wide in every group of a
    // column, the fields and their buttons line up from one group to the next.
    struct Column {
        std::vector<QGridLayout*> grids;
        int labelWidth = 0;
    };
    Column lineUp[2];
    for (const Group& group : kGroups) {
        auto* box = new QGroupBox(Latin(group.title), this);
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (const int id : group.ids) {
            std::size_t at = 0;
            while (at < table.size() && table[at].id != id)
                ++at;
            const HotKeyEntry& entry = table[at];
            auto* control = new CHotKeyEdit(box);
            control->setObjectName(QStringLiteral("hotKey%1").arg(entry.id));
            // Wide enough for a usual combination: a field just wide enough for its
            // "None" would cut off most of what the user sets.
            control->setMinimumWidth(control->fontMetrics().horizontalAdvance(QStringLiteral("Ctrl + Alt + F12")) +
                                     control->fontMetrics().averageCharWidth() * 2);
            auto* label = new QLabel(Latin(entry.label), box);
            label->setBuddy(control);
            lineUp[group.column].labelWidth = std::max(lineUp[group.column].labelWidth, label->sizeHint().width());
            auto* clear = new QPushButton(Latin(texts::kClear), box);
            clear->setObjectName(QStringLiteral("clear%1").arg(entry.clearButtonId));
            clear->setAutoDefault(false);
            // Twelve buttons read "Clr": a screen reader tells them apart by their hot key.
            clear->setAccessibleName(Latin(texts::kClear) + QLatin1Char(' ') + FromLocal(PlainLabel(entry)));
            connect(clear, &QPushButton::clicked, this,
                    [this, clearId = entry.clearButtonId] { controller_.OnClear(clearId); });
            grid->addWidget(label, row, 0);
            grid->addWidget(control, row, 1);
            grid->addWidget(clear, row, 2);
            if (!available) {
                // The code alone keeps the dialog within a screen at large scale factors;
                // the whole command line is its tooltip and its name for a screen reader.
                const QString line = FromLocal(HotKeyCommand(program, entry.action));
                auto* command = new QLabel(QString::number(entry.action), box);
                command->setObjectName(QStringLiteral("command%1").arg(entry.id));
                command->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
                command->setToolTip(line);
                command->setAccessibleName(FromLocal(PlainLabel(entry)) + QStringLiteral(": ") + line);
                grid->addWidget(command, row, 3);
            }
            controls_[at] = control;
            ++row;
        }
        grid->setColumnStretch(1, 1);
        lineUp[group.column].grids.push_back(grid);
        column[group.column]->addWidget(box);
    }
    for (const Column& each : lineUp) {
        for (QGridLayout* grid : each.grids)
            grid->setColumnMinimumWidth(0, each.labelWidth);
    }
    // Its mnemonic leads to the first control.
    intro->setBuddy(Control(*kGroups[0].ids.begin()));

    auto* createShortcut = new QPushButton(Latin(texts::kCreateShortcut), this);
    createShortcut->setObjectName(QStringLiteral("createShortcut"));
    createShortcut->setAutoDefault(false);
    connect(createShortcut, &QPushButton::clicked, this, [this] { controller_.OnCreateShortcut(); });

    auto* note = new QLabel(Latin(texts::kNote), this);
    note->setObjectName(QStringLiteral("note"));

    const auto [ok, cancel] = MakeOkCancelButtons(this, &CDlgSystemWideKeys::OnOk);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(createShortcut);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    // Below the first column's one group, beside the second column's two.
    column[0]->addWidget(note);
    // Below the second column's groups, which leave room there: above them it would make
    // the dialog taller than a screen at large scale factors.
    if (noWay)
        column[1]->addWidget(noWay);
    for (QVBoxLayout* each : column)
        each->addStretch(1);
    layout->addLayout(bottom);
}

void CDlgSystemWideKeys::reject() { controller_.OnCancel(); }

void CDlgSystemWideKeys::OnOk() { controller_.OnOk(); }

void CDlgSystemWideKeys::ShowCombination(int hotKeyId, const HotKeyCombination& combination) {
    if (CHotKeyEdit* control = Control(hotKeyId))
        control->SetCombination(combination);
}

HotKeyCombination CDlgSystemWideKeys::Combination(int hotKeyId) const {
    const CHotKeyEdit* control = Control(hotKeyId);
    return control ? control->Combination() : HotKeyCombination();
}

void CDlgSystemWideKeys::Warn(const std::string& text) {
    MessageBoxRequest box;
    box.owner = this;
    box.title = Latin(kAppTitle);
    box.text = FromLocal(text);
    box.icon = QMessageBox::Warning;
    box.buttons = QMessageBox::Ok;
    CMessageBox::Ask(box);
}

void CDlgSystemWideKeys::Close(bool accepted) {
    if (accepted)
        accept();
    else
        QDialog::reject();
}

void CDlgSystemWideKeys::PostToMainWindow(int command) {
    if (!frameWindow_)
        return;
    // Posted: the command's dialog opens above this one, from the main window's queue.
    QPointer<QWidget> window = frameWindow_;
    ICommandHost* frame = frame_;
    QMetaObject::invokeMethod(
        window.data(),
        [window, frame, command] {
            if (window)
                frame->RunCommand(command);
        },
        Qt::QueuedConnection);
}

}  // namespace quillmere
