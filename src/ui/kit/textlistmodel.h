#pragma once

#include <QAbstractListModel>
#include <QStringList>

// A list of texts that grows at its end: what a view shows, its current row and the
// text being edited stay as they are while rows arrive (a reset would move them all).
class TextListModel : public QAbstractListModel {
  public:
    explicit TextListModel(QStringList texts, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void append(const QStringList &texts);

  private:
    QStringList m_texts;
};
