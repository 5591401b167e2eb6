// "TIF Compression Factor": the compression method of TIFF pictures.
#pragma once

#include <QDialog>

class QButtonGroup;

namespace graphs {

class TTIFCompressionForm : public QDialog {
    Q_OBJECT
  public:
    explicit TTIFCompressionForm(int compression, QWidget* parent = nullptr);
    // 0 none, 1 LZW, 2 PackBits, 3 Deflate.
    int Compression() const;
    void SetCompression(int compression);

  private:
    QButtonGroup* method_;
};

} // namespace graphs
