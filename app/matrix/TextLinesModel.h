// A read-only list of text lines kept as Windows-1252 strings elsewhere,
// shown in a list view: a line becomes a QString only when it is painted,
// so a list of millions of lines costs no more than the strings themselves.
#pragma once

#include <QAbstractListModel>
#include <QString>

#include <string>
#include <vector>

class TextLinesModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    // `lines` must outlive the model.
    TextLinesModel(const std::vector<std::string>& lines, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // All lines joined with '\n'.
    QString joined() const;

  private:
    const std::vector<std::string>& lines_;
};
