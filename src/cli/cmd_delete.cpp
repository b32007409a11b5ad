#include "cli/commands.h"
#include "cli/document_io.h"
#include "common/common_texts.h"
#include "form/form_commands.h"

#include <limits>

namespace tsumugi::cli {

// 削除: removes pattern N (1-based), resets the result, renders the renumbered list and
// saves. Prints the state line the form shows.
int cmdDelete(Context& c) {
    const std::filesystem::path path = documentArgument(c);
    const std::optional<long long> number = c.args.integer("number");
    if (!number)
        throw UsageError("--number is required");
    CDocument doc = openDocument(path);

    // The number edit holds an int; anything beyond is not an integer to the form.
    if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        throw CommandFailed(common_text::NotAnInteger);
    const int n = static_cast<int>(*number);
    if (const Outcome<void> deleted = deletePattern(doc, n); !deleted)
        throw CommandFailed(deleted.message());

    saveDocument(doc, path);
    c.out << deletionText(n) << "\n";
    return 0;
}

} // namespace tsumugi::cli
