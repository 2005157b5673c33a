/*
 * Enables or disables menu items according to a lookup keyed by each item's Tag. apply walks the
 * bar down three levels and hands each item to applyRule, which turns the Tag into a key and sets
 * the item's enabled state only when the lookup gives an answer.
 */
#include "ui/shell/rights.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace Rights {

int tagOf(const QAction *a) {
    return a->property(TagProperty).toInt();
}

void applyRule(QAction *item, const Lookup &lookup) {
    // A Tag of 1234567 gives the key "123456"; an item without the property gives "0".
    const QString tag = QString::number(tagOf(item)).left(6);
    const std::optional<bool> allowed = lookup(tag);
    if (allowed)
        item->setEnabled(*allowed);
}

namespace {
QList<QAction *> items(QAction *a) {
    QList<QAction *> r;
    if (a->menu())
        for (QAction *c : a->menu()->actions())
            if (!c->isSeparator())
                r << c;
    return r;
}
} // namespace

void apply(QMenuBar *bar, const Lookup &lookup) {
    const QList<QAction *> level1 = bar->actions();
    for (int i = 0; i + 1 < level1.size(); ++i) {
        applyRule(level1.at(i), lookup);
        for (QAction *level2 : items(level1.at(i))) {
            applyRule(level2, lookup);
            const QList<QAction *> level3 = items(level2);
            if (level3.size() >= 2)
                for (QAction *a : level3)
                    applyRule(a, lookup);
        }
    }
}

} // namespace Rights
