#include "accessories/DlgInstalledSoftwares.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accessories/InstalledSoftwareExport.h"
#include "accessories/InstalledSoftwareOrder.h"
#include "accessories/InstalledSoftwareTexts.h"
#include "qt/DialogFrame.h"
#include "qt/LocalText.h"
#include "qt/ProgramIcon.h"
#include "system/IInstalledSoftware.h"

namespace quillmere {

CDlgInstalledSoftwares::CDlgInstalledSoftwares(const Services& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    UseDialogFrame(*this);
    namespace texts = software::texts;
    setObjectName(QStringLiteral("DlgInstalledSoftwares"));
    setWindowTitle(FromLocal(texts::Title()));
    setWindowIcon(ProgramIcon());
    setModal(true);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("softwareList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setAccessibleName(QString::fromLatin1(texts::kListName));
    // The core's order, not Qt's sorting: it is the one both programs show.
    for (const std::string& name : software::SortedForDisplay(services_.software.ReadNames()))
        list_->addItem(FromLocal(name));

    auto* close = new QPushButton(QString::fromLatin1(texts::kCloseButton), this);
    close->setObjectName(QStringLiteral("close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* exportList = new QPushButton(QString::fromLatin1(texts::kExportButton), this);
    exportList->setObjectName(QStringLiteral("export"));
    exportList->setAutoDefault(false);
    connect(exportList, &QPushButton::clicked, this, &CDlgInstalledSoftwares::OnExport);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(close);
    buttons->addWidget(exportList);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(460, 320);
}

void CDlgInstalledSoftwares::OnExport() {
    // A file that cannot be written is neither opened nor reported.
    CInstalledSoftwareExport(services_.software, services_.files, services_.desktop).Export(services_.exportPath);
}

}  // namespace quillmere
