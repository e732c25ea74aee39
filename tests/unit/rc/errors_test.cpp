// Bad input stops the compiler with the file and line of the fault.
#include "tests/unit/rc/script_fixture.h"

namespace {

// One faulty script and the message it must produce.
struct ErrorCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* script;
    const char* message;  // a part of the error, file:line included
};

const ErrorCase kErrorCases[] = {
    {"MissingBitmapFile", "\n1 BITMAP \"missing.bmp\"\n", "x.rc:2: cannot read \"missing.bmp\""},
    {"CharacterOutsideCp1252", "STRINGTABLE\nBEGIN\n  1, \"\xCE\xA9\"\nEND\n",
     "x.rc:3: character U+03A9"},
    {"UnclosedString", "STRINGTABLE\nBEGIN\n  1, \"open\nEND\n", "x.rc:3: string is never closed"},
    {"UnknownEscape", "STRINGTABLE\nBEGIN\n  1, \"a\\q\"\nEND\n", "x.rc:3: unknown escape \\q"},
    {"UnclosedComment", "/* open\n\n", "x.rc:1: comment is never closed"},
    {"UnknownConstant", "1 DIALOG 0, 0, 10, 10\nSTYLE WS_NOPE\nBEGIN\nEND\n",
     "x.rc:2: unknown constant WS_NOPE"},
    {"ShortFormControl", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"x\", 1, 0, 0, 1, 1\nEND\n",
     "x.rc:3: only the generic CONTROL statement"},
    {"ControlWithTooFewNumbers",
     "1 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"x\", 1, \"BUTTON\", 0, 0, 0, 1\nEND\n",
     "x.rc:4: expected ','"},
    {"DialogWidthOver16Bits", "1 DIALOG 0, 0, 70000, 10\nBEGIN\nEND\n",
     "x.rc:1: dialog width 70000 does not fit in 16 bits"},
    {"StringDefinedTwice", "STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n",
     "x.rc:4: string 1 is defined twice"},
    {"EndMissing", "STRINGTABLE\nBEGIN\n  1, \"a\"\n", "END is missing"},
    {"StringIdOver16Bits", "STRINGTABLE\nBEGIN\n  70000, \"a\"\nEND\n", "x.rc:3: string id 70000"},
    {"UnsupportedResourceKind", "1 CURSOR \"a.cur\"\n",
     "x.rc:1: resource kind CURSOR is not supported"},
    {"ResourceNumberZero", "0 WAVE \"w.wav\"\n", "x.rc:1: resource number 0 is not 1 to 65535"},
    {"FileNameMissing", "A WAVE\n", "x.rc:1: expected the resource's file name"},
    {"ResourceDefinedTwiceInAnyCase", "A WAVE \"w.wav\"\nB WAVE \"w.wav\"\na WAVE \"w.wav\"\n",
     "x.rc:3: resource A of type WAVE is defined twice (first at line 1)"},
    {"UnsupportedDirective", "#if 0\n", "x.rc:1: unsupported directive #if"},
    {"MissingIncludeFile", "#include \"nowhere.h\"\n",
     "x.rc:1: cannot find include file \"nowhere.h\""},
    {"SelfReferentialConstant", "#define SELF SELF\n1 DIALOG SELF, 0, 1, 1\nBEGIN\nEND\n",
     "x.rc:2: constant SELF"},
    {"NumberOver32Bits", "1 DIALOG 0, 0, 1, 1\nSTYLE 0x123456789\nBEGIN\nEND\n",
     "x.rc:2: number does not fit in 32 bits"},
    {"NotABmpFile", "1 BITMAP \"bad.bmp\"\n", "x.rc:1: not a BMP file"},
    {"NotAnIcoFile", "1 ICON \"bad.ico\"\n", "x.rc:1: not an ICO file"},
    {"IcoImageOutsideTheFile", "1 ICON \"short.ico\"\n",
     "x.rc:1: ICO image 1 lies outside the file"},
    {"NonAsciiClassName",
     "1 DIALOG 0, 0, 1, 1\nBEGIN\n  CONTROL \"\", 1, \"\xC3\xA4x\", 0, 0, 0, 1, 1\nEND\n",
     "x.rc:3: a class name must start with an ASCII character"},
};

class ScriptErrors : public ScriptTest, public ::testing::WithParamInterface<ErrorCase> {
protected:
    // The base class sets itself up first, and then the input files that the scripts name are
    // written.
    void SetUp() override {
        ScriptTest::SetUp();
        // Must exist, or the duplicate case would stop at an unreadable file before reaching its
        // third line.
        write("w.wav", "RIFF");
        // Sixty bytes are more than the 14 and 40 bytes of the two BMP headers, so the wrong
        // signature is the fault and not the length.
        write("bad.bmp", std::string(60, 'X'));
        // The second word is 2, while an icon file has 1 there. The explicit length is needed
        // because the literal holds null bytes and would otherwise end at the first.
        write("bad.ico", std::string("\0\0\2\0\1\0", 6));
        // One image said to be 744 bytes long at offset 22 of a 30-byte file.
        write("short.ico", std::string("\0\0\1\0\1\0"
                                       "\x20\x20\x10\0\1\0\4\0"
                                       "\xE8\x02\0\0"
                                       "\x16\0\0\0",
                                       22) +
                               std::string(8, '\0'));
    }
};

TEST_P(ScriptErrors, NameTheFaultAndItsLine) {
    const std::string error = errorOf(GetParam().script);
    // A partial match is enough, so the folder in front of x.rc and any further wording do not
    // matter.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << "got: " << error;
}

// The third argument names each test after its case instead of its index, so a failure shows which
// script was compiled.
INSTANTIATE_TEST_SUITE_P(Script, ScriptErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
