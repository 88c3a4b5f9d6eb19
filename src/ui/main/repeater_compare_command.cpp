// Radio > Compare with Repeater...: the repeater is read as Upload reads it, into data of its own,
// and listed against the open data as File > Compare with... lists a file. The open data are not
// touched.
#include "ui/main/main_window.h"

#include "link/clone.h"
#include "link/safeguards.h"
#include "model/document/programming_diff.h"
#include "model/image/emem.h"
#include "model/image/map54.h"
#include "ui/dialogs/compare_dialog.h"

namespace qm54 {

namespace {

constexpr const char* kSameAsRepeater = "The open data and the repeater are the same.";

}  // namespace

void TfrmMain::RadioCompare()
{
    Prepare();
    TMap54 read;
    TCEmem decoded;
    SetDefaults(decoded);
    const bool done = RunExchange(false, [&](CloneLink& link, const Safeguards& guards) {
        return GuardedRead(link, prompter_, read, decoded, guards) == CloneResult::Ok;
    });
    if (!done) return;
    const std::vector<Difference> differences = DiffWithRead(doc_.Emem(), doc_.Map(), read.Bytes(), CarriedByRead());
    if (differences.empty()) {
        ShowMessageBox(prompter_, kSameAsRepeater, MsgKind::Information);
        return;
    }
    TfrmCompare compare(differences, QStringLiteral("the repeater"), this, QStringLiteral("Repeater"));
    compare.exec();
}

}  // namespace qm54
