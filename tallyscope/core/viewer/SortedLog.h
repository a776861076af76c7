// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogView.h"

#include <optional>
#include <vector>

// The whole log sorted once by the text of one column (see TextOrder), kept
// so that each refresh only picks its shown entries out of it instead of
// sorting again. A change to the entries through the view, another column
// or another number of entries sorts anew.
class SortedLog {
public:
    // The shown entries of the view's last refresh sorted by the column's
    // text in the order given, equal texts in the refresh's order: what
    // TextOrder::sorted(view, view.shownIndexes(), column, order) gives.
    QList<qsizetype> shownSorted(const LogView& view, LogColumn column, Qt::SortOrder order);
    // Sorts the log by the column now unless the kept sort still holds.
    void prepare(const LogView& view, LogColumn column);

private:
    void sortWholeLog(const LogView& view, LogColumn column);

    struct Sorted {
        LogColumn column;
        quint64 revision;
        qsizetype entryCount;
        std::vector<qsizetype> logIndexes; // by text, equal texts by index
        std::vector<qsizetype> runs;       // equal texts share a number
    };
    std::optional<Sorted> m_sorted;
};
