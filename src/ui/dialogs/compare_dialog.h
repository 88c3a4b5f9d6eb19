// File > Compare with... and Radio > Compare with Repeater...: the differences between the open
// data and a chosen data file (or an automatic backup), or the repeater, listed as qm54 diff lists
// them: the setting's name and both values as the dialogs and the grid show them.
#pragma once

#include <QDialog>

#include <vector>

#include "model/document/programming_diff.h"

class QTreeWidget;

namespace qm54 {

class TfrmCompare : public QDialog {
    Q_OBJECT
public:
    // other names the other side in the texts (a file's path, "the repeater"); the title and the
    // third column's heading show otherColumn, else other's file name.
    TfrmCompare(const std::vector<Difference>& differences, const QString& other, QWidget* parent,
                const QString& otherColumn = QString());
    QTreeWidget* List() const { return list_; }

private:
    QTreeWidget* list_;
};

}  // namespace qm54
