// The errors that the standard library raises from its inline code (a text
// too long, an index out of range, memory run out), raised here instead of
// by the runtime's own functions. Those build their exceptions from the
// library's older reference-counted strings, which bring in a second string
// class and the random device with them, about a fifth of the program. The
// program catches none of these by their own types: what it meets in the
// library is a fault it cannot go on from, said by the box of Terminate.cpp
// with the library's text. Memory run out and a failed cast keep their
// standard types.
#include <exception>
#include <new>
#include <typeinfo>

namespace {

class ELibraryError : public std::exception {
 public:
  explicit ELibraryError(const char* what) : FWhat(what) {}
  const char* what() const noexcept override { return FWhat; }

 private:
  const char* FWhat;  // the library's texts are literals
};

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_bad_exception() { throw bad_exception(); }
void __throw_logic_error(const char* what) { throw ELibraryError(what); }
void __throw_domain_error(const char* what) { throw ELibraryError(what); }
void __throw_invalid_argument(const char* what) { throw ELibraryError(what); }
void __throw_length_error(const char* what) { throw ELibraryError(what); }
void __throw_out_of_range(const char* what) { throw ELibraryError(what); }
void __throw_out_of_range_fmt(const char* format, ...) { throw ELibraryError(format); }
void __throw_runtime_error(const char* what) { throw ELibraryError(what); }
void __throw_range_error(const char* what) { throw ELibraryError(what); }
void __throw_overflow_error(const char* what) { throw ELibraryError(what); }
void __throw_underflow_error(const char* what) { throw ELibraryError(what); }

}  // namespace std
