#include "cli/commands.h"
#include "cli/document_io.h"
#include "common/ini_profile.h"
#include "output/print_settings.h"

namespace tsumugi::cli {

// 新規作成 then 上書き保存: a new document with the print settings of the profile.
int cmdNew(Context& c) {
    const std::filesystem::path path = documentArgument(c);

    CTsumugiDoc doc;
    doc.clearContents();
    doc.initNew(loadPrintSettingsDefaults(IniProfileStore(c.profilePath())));
    saveDocument(doc, path);
    return 0;
}

} // namespace tsumugi::cli
