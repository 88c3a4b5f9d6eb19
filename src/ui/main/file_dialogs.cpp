#include "ui/main/file_dialogs.h"

#include <QFileDialog>

namespace qm54 {

namespace {

// The two file types of the channel export, in the order of ChannelCsvFormat.
const QStringList kChannelCsvFilters{
    QStringLiteral("Channels of this program (*.csv *.CSV)"),
    QStringLiteral("Channels for the subscriber radios (CSV of the common open-source tool) (*.csv *.CSV)")};

// The chosen file, and in filter the name filter chosen with it.
QString Run(QWidget* parent, const QString& title, const QString& folder, bool save,
            const QString& filter, const QString& suffix, QString* chosenFilter = nullptr)
{
    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    if (chosenFilter) *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

}  // namespace

QString QtFileDialogs::OpenDataFile(QWidget* parent, const QString& folder)
{
    return Run(parent, QStringLiteral("Open"), folder, false,
               QStringLiteral("Q54 Files (*.Q54 *.q54 *.RPT *.rpt)"), QStringLiteral("RPT"));
}

QString QtFileDialogs::SaveDataFile(QWidget* parent, const QString& folder)
{
    // A save dialog asks before it overwrites a file.
    return Run(parent, QStringLiteral("Save As"), folder, true, QStringLiteral("Q54 Files (*.Q54 *.q54)"),
               QStringLiteral("Q54"));
}

QString QtFileDialogs::SavePdfFile(QWidget* parent, const QString& folder)
{
    return Run(parent, QStringLiteral("Export PDF"), folder, true, QStringLiteral("PDF Files (*.pdf)"),
               QStringLiteral("pdf"));
}

QString QtFileDialogs::OpenChannelsCsv(QWidget* parent, const QString& folder)
{
    return Run(parent, QStringLiteral("Import Channels"), folder, false,
               QStringLiteral("CSV Files (*.csv *.CSV);;All Files (*)"), QStringLiteral("csv"));
}

ChannelCsvTarget QtFileDialogs::SaveChannelsCsv(QWidget* parent, const QString& folder)
{
    QString filter;
    ChannelCsvTarget target;
    target.Path = Run(parent, QStringLiteral("Export Channels"), folder, true, kChannelCsvFilters.join(";;"),
                      QStringLiteral("csv"), &filter);
    if (filter == kChannelCsvFilters.at(1)) target.Format = ChannelCsvFormat::Radios;
    return target;
}

}  // namespace qm54
