// Exception classes of the file and text layer: the four plain classes that other areas raise
// (layers, pictures, rectangle lists, definition files) and the run-time kinds raised by the
// readers themselves (bad number words, file input/output, values out of range).
#pragma once

#include "core/diag/exception.h"

namespace kelm {

class ELayerException : public Exception {
    using Exception::Exception;
};
class EPicException : public Exception {
    using Exception::Exception;
};
class ERectException : public Exception {
    using Exception::Exception;
};
// Errors in definition, keyword and saved-game files.
class EReadException : public Exception {
    using Exception::Exception;
};

// A word that is not the number it should be ("'x' is not a valid integer value").
class EConvertError : public Exception {
    using Exception::Exception;
};
// A file that cannot be opened, read or written.
class EInOutError : public Exception {
    using Exception::Exception;
};
// A value too large for the field it is written to.
class ERangeError : public Exception {
    using Exception::Exception;
};

} // namespace kelm
