#pragma once

#include "analysis/statistics.h"
#include "common/files.h"
#include "drawdb/database.h"
#include "support/ui_harness.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <filesystem>
#include <map>

namespace tsumugi::test {

// A control of a dialog or window, by its id; a missing one ends the test program.
template <class T> T* child(QWidget& parent, int id) {
    T* widget = parent.findChild<T*>(ctlName(id));
    if (!widget)
        qFatal("no control %d", id);
    return widget;
}

inline void click(QWidget& dialog, int id) {
    QTest::mouseClick(child<QPushButton>(dialog, id), Qt::LeftButton);
}

inline void setText(QWidget& dialog, int id, const QString& text) {
    child<QLineEdit>(dialog, id)->setText(text);
}

// The shipped sample store with its numbers analysed from startDraw on, as 分析 leaves
// it; read and analysed once for each start draw.
inline const CDrawDatabase& analysedSampleStore(int startDraw) {
    static std::map<int, CDrawDatabase> stores;
    auto it = stores.find(startDraw);
    if (it == stores.end()) {
        CDrawDatabase store;
        readDrawDatabase(store,
                         readFileBytes(std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data" / "Zazo6DB.dat"));
        std::atomic<int> progress{0};
        applyNumberStats(store, analyzeDraws(store, startDraw, progress).stats);
        it = stores.emplace(startDraw, std::move(store)).first;
    }
    return it->second;
}

} // namespace tsumugi::test
