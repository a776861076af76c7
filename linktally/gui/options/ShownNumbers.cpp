// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownNumbers.h"

#include <QLineEdit>

void ShownNumbers::show(QLineEdit* box, const QString& text, double value) {
    box->setText(text);
    // Stores the text the box holds after setText rather than the argument, so unchanged compares
    // like with like.
    m_shown.insert(box, {box->text(), value});
}

// A box that was never shown is never unchanged, so read always parses it.
bool ShownNumbers::unchanged(const QLineEdit* box) const {
    const auto shown = m_shown.constFind(box);
    return shown != m_shown.constEnd() && shown->first == box->text();
}

double ShownNumbers::read(const QLineEdit* box, const Parse& parse) const {
    return unchanged(box) ? m_shown.value(box).second : parse(box->text());
}
