/*
 * A read-only list of strings whose one change is append, which inserts rows after the last. data
 * answers the display and edit roles with the same text.
 */
#include "ui/kit/textlistmodel.h"

TextListModel::TextListModel(QStringList texts, QObject *parent)
    : QAbstractListModel(parent), m_texts(std::move(texts)) {}

int TextListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_texts.size());
}

QVariant TextListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_texts.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_texts.at(index.row());
}

void TextListModel::append(const QStringList &texts) {
    // An empty append is skipped, since beginInsertRows with the last row below the first is
    // invalid.
    if (texts.isEmpty())
        return;
    const int first = int(m_texts.size());
    beginInsertRows({}, first, first + int(texts.size()) - 1);
    m_texts += texts;
    endInsertRows();
}
