// A file that does not include the library's header, whose static initialiser
// calls into a file that does: the constants must be ready even then.
namespace EarlyUse {
bool OneIsPositiveOne();  // hooks_test.cpp
bool OneWasReadyFirst = OneIsPositiveOne();
}  // namespace EarlyUse
