#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/document_io.h"
#include "common/ini_profile.h"
#include "output/print_settings.h"

namespace tsumugi::cli {

// 新規作成 then 上書き保存: a new document with the print settings of the profile. A file
// that is already there is replaced only with --force.
int cmdNew(Context& c) {
    const std::filesystem::path path = documentArgument(c);
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found &&
        !c.args.flags.count("force"))
        throw CommandFailed(cli_text::documentExistsText(path.string()));

    CDocument doc;
    doc.clearContents();
    doc.initNew(loadPrintSettingsDefaults(IniProfileStore(c.profilePath())));
    saveDocument(doc, path);
    return 0;
}

} // namespace tsumugi::cli
