// The messages of Parse's errors, and the throwing forms.
#include <ostream>
#include <stdexcept>

#include "bigarith/cxx.h"

namespace BigArith {

const char* Message(ParseErrorKind Kind) {
  switch (Kind) {
    case ParseErrorKind::Empty:
      return "empty text";
    case ParseErrorKind::SignOnly:
      return "a sign without digits";
    case ParseErrorKind::BadCharacter:
      return "not a digit";
    case ParseErrorKind::TooLarge:
      return "too large for a BigInt";
    case ParseErrorKind::BadBase:
      return "base not in 2 to 36";
  }
  // Reached only by a value outside the cases above; the switch has no default.
  return "unknown parse error";
}

std::string Message(const ParseError& Error) {
  std::string Text = Message(Error.Kind);
  // Only these two kinds add a position, as in "not a digit at index 3".
  if (Error.Kind == ParseErrorKind::SignOnly || Error.Kind == ParseErrorKind::BadCharacter) {
    Text += " at index ";
    Text += std::to_string(Error.Position);
  }
  return Text;
}

std::ostream& operator<<(std::ostream& Os, const ParseError& Error) {
  return Os << Message(Error);
}

void Detail::ThrowParseError(const ParseError& Error) {
  throw std::invalid_argument(Message(Error));
}

// A std::invalid_argument is also a std::logic_error, so a handler for the latter catches both
// throws, while one for std::invalid_argument misses this one.
void Detail::ThrowNoParseError() {
  throw std::logic_error("Parse succeeded: there is no error");
}

// Parse returns even a bad base as a result, so an error becomes an exception only in Value().
BigInt ParseOrThrow(std::string_view Text, int Base) {
  return Parse(Text, Base).Value();
}

}  // namespace BigArith
