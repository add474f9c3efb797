# tests/docs/doxygen_comments_test.py — what the API reference's input filter (scripts/doxygen-comments.py)
# makes of our comments: which become Doxygen's, which stay ordinary, and that every line stays where it
# was, so that Doxygen's warnings point into the real header.
#   python3 tests/docs/doxygen_comments_test.py
import importlib.util
import os
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "doxygen-comments.py")
spec = importlib.util.spec_from_file_location("doxygen_comments", SCRIPT)
doxygen_comments = importlib.util.module_from_spec(spec)
spec.loader.exec_module(doxygen_comments)

HEADER = """// Host/report/Sample.h
#pragma once
#include <QObject>

// A sample of what headers hold.
class VANDREL_HOST_EXPORT TSample : public TComponent
{
    Q_OBJECT
    // Stored as an ordinal.
    Q_CLASSINFO("ppEnums", "Kind=TKind")
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(
        int Depth READ Depth)

public:
    explicit TSample(TComponent *owner = nullptr);

    // The width in thousandths of a millimetre.
    int Width() const { return FWidth; }
    void SetWidth(int widthMMThou) { FWidth = widthMMThou; }
    void Unrelated();

    // Each raises Exception while printing.
    void Start();
    void Stop();

    // ---- Drawing.
    // Paints the sample.
    void Paint();
    void Erase();

    // Followed by a blank line: no doc.

    int Height() const
    {
        // inside a body: no doc
        return 1;
    }
    int Depth() const; // trailing: a member's doc
    // Text with markup: \\n, @param and <b>.
    void Marked();

private:
    int FWidth = 0;
};

enum TKind {
    kOne, // the first
    kTwo,
};
"""


class DoxygenCommentsFilter(unittest.TestCase):
    def setUp(self):
        self.lines = HEADER.split("\n")
        self.out, _, _ = doxygen_comments.filter_header(self.lines)

    def line(self, starting):
        return next(line for line in self.out if line.strip().startswith(starting) or starting in line)

    def test_keeps_every_line_in_place(self):
        self.assertEqual(len(self.out), len(self.lines))
        for before, after in zip(self.lines, self.out):
            code_before, _ = doxygen_comments.split_comment(before)
            code_after, _ = doxygen_comments.split_comment(after)
            self.assertEqual(code_before.rstrip(), code_after.rstrip())

    def test_comments_that_document_become_doxygen_comments(self):
        cases = [
            ("/// A sample of what headers hold.", "class comment"),
            ("    /// The width in thousandths of a millimetre.", "function comment"),
            ("    /// Each raises Exception while printing.", "function comment in the plural"),
            ("    int Depth() const; ///< trailing: a member's doc", "trailing member comment"),
            ("    kOne, ///< the first", "trailing enumerator comment"),
        ]
        for expected, what in cases:
            self.assertIn(expected, self.out, what)

    def test_comments_that_do_not_document_stay_ordinary(self):
        cases = [
            "// Host/report/Sample.h",
            "    // Stored as an ordinal.",
            "    // Followed by a blank line: no doc.",
            "        // inside a body: no doc",
        ]
        for expected in cases:
            self.assertIn(expected, self.out, expected)

    def test_a_comment_speaks_for_the_declarations_it_covers(self):
        width_doc = "The width in thousandths of a millimetre."
        self.assertTrue(self.line("void SetWidth(").endswith("///< " + width_doc), "the setter of the getter")
        self.assertTrue(self.line("Q_PROPERTY(int Width").endswith("///< " + width_doc),
                        "the property it reads")
        self.assertTrue(self.line("int Depth READ Depth)").endswith("///< trailing: a member's doc"),
                        "a property broken over two lines, after the one above")
        self.assertNotIn("///<", self.line("void Unrelated();"), "a follower it does not name")
        self.assertIn("    // ---- Drawing.", self.out, "a heading over a comment of its own")
        self.assertIn("    /// Paints the sample.", self.out)
        self.assertNotIn("///<", self.line("void Erase();"), "the heading does not speak for the run")
        self.assertTrue(self.line("void Stop();").endswith("///< Each raises Exception while printing."))

    def test_owner_constructor_says_what_ownership_means(self):
        self.assertIn("///< A new one owned by the given component", self.line("explicit TSample("))

    def test_markup_in_comments_is_text(self):
        self.assertIn("    /// Text with markup: \\\\n, \\@param and \\<b\\>.", self.out)


if __name__ == "__main__":
    unittest.main()
