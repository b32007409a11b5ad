#include "cli/commands.h"

#include "common/ini_profile.h"
#include "output/print_settings.h"
#include "patterns/docfile.h"

namespace tsumugi::cli {

// 新規作成 then 上書き保存: a new document with the print settings of the profile.
int cmdNew(Context& c) {
    if (c.args.positional.size() != 1)
        throw UsageError("one document file expected");
    const std::filesystem::path path = c.startFolder / c.args.positional[0];

    CTsumugiDoc doc;
    doc.clearContents();
    doc.initNew(loadPrintSettingsDefaults(IniProfileStore(c.profilePath())));
    const DocumentFileResult saved = saveDocumentFile(doc, path);
    if (!saved.ok)
        throw CommandFailed(saved.message);
    return 0;
}

} // namespace tsumugi::cli
