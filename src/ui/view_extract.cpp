// Extraction, axis-number extraction and deletion by number. Their jobs come with the
// extraction core; until then the buttons only take the form's values.
#include "ui/tsumugi_view.h"

namespace tsumugi::ui {

void CTsumugiView::onExtract() {
    takeValues();
}

void CTsumugiView::onAxisExtract() {
    takeValues();
}

void CTsumugiView::onDelete() {
    takeValues();
}

} // namespace tsumugi::ui
