// Errors of the imaging kit (bitmaps, palettes, quantizing, GIF coding).
// Each carries only its message; the message texts are part of the kit's
// interface and reach the user unchanged.
#pragma once

#include <stdexcept>
#include <string>

namespace imaging {

class ImagingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EDIBError : public ImagingError {
  public:
    using ImagingError::ImagingError;
};
class EScanError : public ImagingError {
  public:
    using ImagingError::ImagingError;
};
class ELogPalError : public ImagingError {
  public:
    using ImagingError::ImagingError;
};
class EQuantError : public ImagingError {
  public:
    using ImagingError::ImagingError;
};
class EGIFError : public ImagingError {
  public:
    using ImagingError::ImagingError;
};
class ELZWError : public ImagingError {
  public:
    using ImagingError::ImagingError;
};
class EAnimateError : public ImagingError {
  public:
    using ImagingError::ImagingError;
};

} // namespace imaging
