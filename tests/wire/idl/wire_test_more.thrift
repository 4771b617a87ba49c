// A second file: types resolve across files.
namespace cpp wire.test

struct Note {
  1: optional string body,
  2: optional list<Note> replies
}
