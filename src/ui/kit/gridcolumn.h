#pragma once

#include <QString>
#include <QVariant>
#include <functional>

// A grid column as the rules describe it (which field, its title and display form);
// the grid model in the window kit shows a DataSet through a list of these.
struct GridColumn {
    QString field;
    QString title;
    std::function<QString(const QVariant &)> format; // empty: the value as text
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int width = 0; // pixels at design size; 0 leaves the view's default

    // The value as the grid shows it; an empty number is shown empty, not as 0.
    QString text(const QVariant &v) const {
        if (format)
            return format(v);
        return v.isNull() ? QString() : v.toString();
    }
};
