/*
 * Reads a resource script's tokens from top to bottom and builds the list of binary resources.
 * Directives only feed the constant table, while each statement parses its own syntax, reads the
 * files it names and passes the result to add, which refuses a second resource of the same type
 * and name. Order matters: a constant has to be defined above the statement that uses it. Strings
 * are the exception to this direct path, since they are collected from all STRINGTABLE statements
 * and become resources only after the last token.
 */
#include "tools/rc/script_compiler.h"

#include <filesystem>
#include <map>

#include "tools/rc/constants.h"
#include "tools/rc/cp1252.h"
#include "tools/rc/file_bytes.h"
#include "tools/rc/resource_builders.h"
#include "tools/rc/token_stream.h"

namespace rc {

namespace fs = std::filesystem;

namespace {

// Styles the resource format fixes rather than the script.
constexpr uint32_t kStyleSetFont = 0x40;                          // DS_SETFONT
// Or-ed into the style of each control, so a script need not write them and cannot turn them off.
constexpr uint32_t kStyleChildVisible = 0x40000000 | 0x10000000;  // WS_CHILD | WS_VISIBLE
constexpr uint32_t kDefaultDialogStyle =
    0x80000000 | 0x00800000 | 0x00080000;  // WS_POPUP | WS_BORDER | WS_SYSMENU

const char* const kMemoryOptions[] = {"MOVEABLE",   "FIXED",       "PURE",   "IMPURE",   "PRELOAD",
                                      "LOADONCALL", "DISCARDABLE", "SHARED", "NONSHARED"};

// A class name that the dialog template stores as a single byte. No code may be 0, because
// control() reads 0 as "not predefined".
struct PredefinedClass {
    const char* name;
    uint8_t code;
};
const PredefinedClass kPredefinedClasses[] = {
    {"BUTTON", 0x80},  {"EDIT", 0x81},      {"STATIC", 0x82},
    {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85},
};

std::string Describe(const ResourceId& id) {
    return id.numeric ? std::to_string(id.number) : id.name;
}

// Holds the state of one compilation. An object serves for one run() only, because run() moves the
// resources out and leaves tokens_ pointing at a stream that is gone.
class ScriptCompiler {
public:
    ScriptCompiler(const std::string& path, const std::vector<std::string>& includeDirs)
        : path_(path), folder_(fs::path(path).parent_path()), includeDirs_(includeDirs) {}

    std::vector<Resource> run(const std::string& source) {
        TokenStream tokens(Tokenize(source, path_));
        tokens_ = &tokens;
        while (!tokens.atEnd()) {
            if (tokens.peek().kind == TokenKind::Directive)
                directive(tokens.next());
            else
                statement();
        }
        // A string block can draw its strings from several tables, so the blocks are built once
        // the whole script has been read.
        addStringBlocks();
        return std::move(resources_);
    }

private:
    TokenStream& tokens() { return *tokens_; }

    // An included header goes to the constant table alone and adds no tokens to this stream.
    // Directive words must be lower case, unlike the statement keywords.
    void directive(const Token& token) {
        std::string word;
        std::string rest;
        SplitDirective(token.text, word, rest);
        if (word == "include") {
            constants_.includeHeader(rest, token.pos, includeDirs_);
        } else if (word == "define") {
            std::string name;
            std::string body;
            SplitDirective(rest, name, body);
            if (name.empty()) Fail(token.pos, "#define without a name");
            // A parenthesis touching the name starts a parameter list, one after a space is part
            // of the value: for "N (5)" rest[1] is the space and the define is accepted, for
            // "N(5)" it is '(' and the define fails.
            if (!body.empty() && body[0] == '(' && rest[name.size()] == '(')
                Fail(token.pos, "#define of a macro with parameters is not supported");
            constants_.define(name, body, token.pos);
        } else {
            Fail(token.pos, "unsupported directive #" + word);
        }
    }

    void statement() {
        // Token references stay valid while the stream advances, because its vector never changes
        // after construction.
        const Token& first = tokens().next();
        if (first.kind == TokenKind::Name && SameWord(first.text, "STRINGTABLE")) {
            stringTable(first.pos);
            return;
        }
        const ResourceId name = resourceName(first);
        const Token& kind = tokens().next();
        if (kind.kind == TokenKind::Name && SameWord(kind.text, "BITMAP")) {
            const std::string options = memoryOptions();
            const Token& file = tokens().expect(TokenKind::String, "the bitmap's file name");
            add(ResourceId::Number(TypeBitmap), name,
                PackedDibFromBmpFile(ReadFileBytes(fileFor(file), file.pos), file.pos), options,
                file.text, first.pos);
        } else if (kind.kind == TokenKind::Name && SameWord(kind.text, "ICON")) {
            icon(name, first.pos);
        } else if (kind.kind == TokenKind::Name && SameWord(kind.text, "DIALOG")) {
            dialog(name, first.pos);
        } else if (kind.kind == TokenKind::Name) {
            // Without this list these kinds would fall through to userResource and be stored as
            // custom types with the file's raw bytes.
            for (const char* unsupported :
                 {"CURSOR", "MENU", "ACCELERATORS", "RCDATA", "FONT", "VERSIONINFO"})
                if (SameWord(kind.text, unsupported))
                    Fail(kind.pos,
                         std::string("resource kind ") + unsupported + " is not supported");
            userResource(ResourceId::Name(kind.text), name, first.pos);
        } else if (kind.kind == TokenKind::Number) {
            userResource(ResourceId::Number(checkedId(kind.number, kind.pos, "resource type")),
                         name, first.pos);
        } else {
            Fail(kind.pos, "expected a resource kind after " + Describe(name) + ", found " +
                               rc::Describe(kind));
        }
    }

    ResourceId resourceName(const Token& token) {
        if (token.kind == TokenKind::Number)
            return ResourceId::Number(checkedId(token.number, token.pos, "resource number"));
        if (token.kind == TokenKind::Name) {
            // A defined constant wins over a plain name: after "#define LOGO 101", "LOGO BITMAP"
            // makes resource number 101, and without the define a resource named LOGO.
            if (constants_.has(token.text))
                return ResourceId::Number(checkedId(constants_.value(token.text, token.pos),
                                                    token.pos, "resource number"));
            return ResourceId::Name(token.text);
        }
        Fail(token.pos, "expected a resource name or number, found " + rc::Describe(token));
    }

    // Checks the 64-bit value before narrowing it; 65536 would otherwise turn into 0. Zero itself
    // is refused too.
    static uint16_t checkedId(int64_t value, const SourcePos& pos, const std::string& what) {
        if (value < 1 || value > 0xFFFF)
            Fail(pos, what + " " + std::to_string(value) + " is not 1 to 65535");
        return static_cast<uint16_t>(value);
    }

    // Consumes option words in any order and joins them with single spaces in the table's
    // spelling, so "pure  Discardable" returns "PURE DISCARDABLE". No options give an empty
    // string.
    std::string memoryOptions() {
        std::string options;
        while (tokens().peek().kind == TokenKind::Name) {
            bool known = false;
            for (const char* option : kMemoryOptions)
                if (tokens().acceptWord(option)) {
                    options += options.empty() ? option : std::string(" ") + option;
                    known = true;
                    break;
                }
            // An unknown name stays in the stream for the caller: it may be BEGIN, or a constant
            // that starts a dialog's x.
            if (!known) break;
        }
        return options;
    }

    void userResource(const ResourceId& type, const ResourceId& name, const SourcePos& pos) {
        const std::string options = memoryOptions();
        const Token& file = tokens().expect(TokenKind::String, "the resource's file name");
        add(type, name, ReadFileBytes(fileFor(file), file.pos), options, file.text, pos);
    }

    // One icon file becomes several resources: each image gets a number of its own, and the
    // directory that refers to them is stored under the script's name.
    void icon(const ResourceId& name, const SourcePos& pos) {
        const std::string options = memoryOptions();
        const Token& file = tokens().expect(TokenKind::String, "the icon's file name");
        IconGroup group =
            IconGroupFromIcoFile(ReadFileBytes(fileFor(file), file.pos), nextIconId_, file.pos);
        // Keeps image numbers distinct across ICON statements: a first file with 3 images moves
        // the counter from 1 to 4, where the next file starts.
        nextIconId_ = static_cast<uint16_t>(nextIconId_ + group.images.size());
        for (IconImageResource& image : group.images)
            add(ResourceId::Number(TypeIcon), ResourceId::Number(image.id), std::move(image.bytes),
                options, file.text, pos);
        add(ResourceId::Number(TypeGroupIcon), name, std::move(group.directory), options, file.text,
            pos);
    }

    void stringTable(const SourcePos& pos) {
        const std::string options = memoryOptions();
        // The blocks share one set of options, taken from the first table that has any.
        if (stringOptions_.empty()) stringOptions_ = options;
        openBlock("STRINGTABLE");
        while (!closeBlock()) {
            const SourcePos at = tokens().peek().pos;
            const int64_t value = EvaluateExpression(tokens(), constants_);
            if (value < 0 || value > 0xFFFF)
                Fail(at, "string id " + std::to_string(value) + " is not 0 to 65535");
            const auto id = static_cast<uint16_t>(value);
            // The comma is optional: both 5, "text" and 5 "text" are accepted.
            tokens().accept(TokenKind::Comma);
            const Token& text =
                tokens().expect(TokenKind::String, "the text of string " + std::to_string(id));
            std::string ansiText = ansi(text);
            // Measured after conversion, because the limit counts cp1252 bytes: an é is two bytes
            // in UTF-8 but one here.
            if (ansiText.size() > 255)
                Fail(text.pos, "string " + std::to_string(id) + " is " +
                                   std::to_string(ansiText.size()) +
                                   " bytes long; a string table holds at most 255");
            if (stringLines_.count(id))
                Fail(at, "string " + std::to_string(id) + " is defined twice (first at line " +
                             std::to_string(stringLines_[id]) + ")");
            stringLines_[id] = at.line;
            strings_[id] = std::move(ansiText);
        }
        if (!stringPos_.line) stringPos_ = pos;
    }

    void addStringBlocks() {
        for (auto& [block, bytes] : StringBlocks(strings_))
            add(ResourceId::Number(TypeString), ResourceId::Number(block), std::move(bytes),
                stringOptions_, "string table", stringPos_);
    }

    // Parses the position and size, then options in any order up to BEGIN, then the controls. If
    // an option is repeated, the last one counts.
    void dialog(const ResourceId& name, const SourcePos& pos) {
        DialogTemplate dialog;
        const std::string options = memoryOptions();
        dialog.x = word(expression(), "dialog x");
        comma();
        dialog.y = word(expression(), "dialog y");
        comma();
        dialog.cx = word(expression(), "dialog width");
        comma();
        dialog.cy = word(expression(), "dialog height");
        // Tells a missing STYLE from an explicit STYLE 0, which must not get the default.
        bool styled = false;
        while (!isBlockStart()) {
            const Token& option = tokens().expect(TokenKind::Name, "a dialog option or BEGIN");
            if (SameWord(option.text, "STYLE")) {
                dialog.style = dword(expression(), "dialog style");
                styled = true;
            } else if (SameWord(option.text, "CAPTION")) {
                dialog.caption = ansi(tokens().expect(TokenKind::String, "the caption"));
            } else if (SameWord(option.text, "FONT")) {
                dialog.hasFont = true;
                dialog.pointSize = word(expression(), "point size");
                comma();
                dialog.face = ansi(tokens().expect(TokenKind::String, "the font's face name"));
            } else if (SameWord(option.text, "CLASS")) {
                dialog.className =
                    ansi(tokens().expect(TokenKind::String, "the dialog's class name"));
            } else if (SameWord(option.text, "MENU")) {
                const Token& menu = tokens().next();
                if (menu.kind != TokenKind::Name && menu.kind != TokenKind::String)
                    Fail(menu.pos, "expected the menu's name, found " + rc::Describe(menu));
                dialog.menu = ResourceId::Name(menu.text).name;
            } else {
                Fail(option.pos, "unknown dialog option " + option.text);
            }
        }
        if (!styled) dialog.style = kDefaultDialogStyle;
        // Added after the loop because a STYLE that follows FONT would overwrite the bit. With
        // FONT and no STYLE the result is 0x80880040.
        if (dialog.hasFont) dialog.style |= kStyleSetFont;
        openBlock("DIALOG");
        while (!closeBlock()) {
            dialog.items.push_back(control());
            // Tested after the push, so the 256th control is the one that fails; 255 is the
            // largest count a single byte can hold.
            if (dialog.items.size() > 255)
                Fail(tokens().peek().pos, "a dialog holds at most 255 controls");
        }
        add(ResourceId::Number(TypeDialog), name, DialogTemplateBytes(dialog), options,
            "dialog template", pos);
    }

    DialogItem control() {
        const Token& statement = tokens().expect(TokenKind::Name, "CONTROL or END");
        if (!SameWord(statement.text, "CONTROL"))
            Fail(statement.pos,
                 "only the generic CONTROL statement is supported in dialogs, found " +
                     statement.text);
        DialogItem item;
        item.text = ansi(tokens().expect(TokenKind::String, "the control's text"));
        comma();
        item.id = word(expression(), "control id");
        comma();
        const Token& className = tokens().next();
        if (className.kind != TokenKind::String && className.kind != TokenKind::Name)
            Fail(className.pos, "expected the control's class, found " + rc::Describe(className));
        // The class may be quoted or bare and in any letter case; "button" gives 0x80.
        for (const PredefinedClass& predefined : kPredefinedClasses)
            if (SameWord(className.text, predefined.name)) item.classByte = predefined.code;
        if (item.classByte == 0) {
            item.className = ansi(className);
            // The predefined codes begin at 0x80, so a name starting with such a byte could be
            // read as a code. The cast is needed because char may be signed, which would make the
            // byte negative.
            if (item.className.empty() || static_cast<uint8_t>(item.className[0]) >= 0x80)
                Fail(className.pos, "a class name must start with an ASCII character");
        }
        comma();
        item.style = dword(expression(), "control style") | kStyleChildVisible;
        comma();
        item.x = word(expression(), "control x");
        comma();
        item.y = word(expression(), "control y");
        comma();
        item.cx = word(expression(), "control width");
        comma();
        item.cy = word(expression(), "control height");
        return item;
    }

    // ---- small pieces ----

    struct Value {
        // Kept in 64 bits so that word and dword can test the range before narrowing.
        int64_t number;
        SourcePos pos;
    };
    Value expression() {
        const SourcePos pos = tokens().peek().pos;
        return Value{EvaluateExpression(tokens(), constants_), pos};
    }
    // Accepts the signed and the unsigned 16-bit range, so -1 and 65535 both become 0xFFFF, while
    // 65536 fails.
    static uint16_t word(const Value& value, const std::string& what) {
        if (value.number < -32768 || value.number > 0xFFFF)
            Fail(value.pos, what + " " + std::to_string(value.number) + " does not fit in 16 bits");
        return static_cast<uint16_t>(value.number);
    }
    static uint32_t dword(const Value& value, const std::string& what) {
        if (value.number < -2147483648LL || value.number > 0xFFFFFFFFLL)
            Fail(value.pos, what + " " + std::to_string(value.number) + " does not fit in 32 bits");
        return static_cast<uint32_t>(value.number);
    }
    void comma() { tokens().expect(TokenKind::Comma, "','"); }

    bool isBlockStart() {
        return tokens().peekWord("BEGIN") || tokens().peek().kind == TokenKind::LeftBrace;
    }
    void openBlock(const std::string& what) {
        if (!tokens().acceptWord("BEGIN") && !tokens().accept(TokenKind::LeftBrace))
            Fail(tokens().peek().pos,
                 "expected BEGIN of the " + what + ", found " + rc::Describe(tokens().peek()));
    }
    // Works as a loop condition: it consumes the closing token if there is one, and otherwise
    // leaves the next entry untouched. End of file is tested first so that an unclosed block gets
    // its own message.
    bool closeBlock() {
        if (tokens().atEnd()) Fail(tokens().peek().pos, "END is missing");
        return tokens().acceptWord("END") || tokens().accept(TokenKind::RightBrace);
    }

    std::string ansi(const Token& token) {
        Cp1252Result converted = Utf8ToCp1252(token.text);
        if (!converted.error.empty()) Fail(token.pos, converted.error);
        return converted.text;
    }

    // An absolute path is used as it is. The include folders play no part here; they serve
    // #include alone.
    std::string fileFor(const Token& token) const {
        const fs::path file(token.text);
        return (file.is_absolute() ? file : folder_ / file).string();
    }

    void add(const ResourceId& type, const ResourceId& name, std::vector<uint8_t> bytes,
             const std::string& options, const std::string& origin, const SourcePos& pos) {
        // Numbers and names live apart: 1 and a resource named "1" are two.
        auto keyOf = [](const ResourceId& id) {
            return id.numeric ? std::string("#").append(std::to_string(id.number)) : id.name;
        };
        // Type 2 with number 101 gives "#2/#101", and type WAVE with name INTRO gives
        // "WAVE/INTRO".
        const std::string key = keyOf(type) + "/" + keyOf(name);
        // emplace leaves an existing entry alone, so found then holds the line of the first
        // definition.
        const auto [found, fresh] = lines_.emplace(key, pos.line);
        if (!fresh)
            Fail(pos, "resource " + Describe(name) + " of type " + Describe(type) +
                          " is defined twice (first at line " + std::to_string(found->second) +
                          ")");
        resources_.push_back(Resource{type, name, std::move(bytes), options, origin});
    }

    std::string path_;
    fs::path folder_;
    std::vector<std::string> includeDirs_;
    // Not owned: points at the local stream of run() and is usable only while run() is executing.
    TokenStream* tokens_ = nullptr;
    ConstantTable constants_;
    std::vector<Resource> resources_;
    std::map<std::string, int> lines_;
    std::map<uint16_t, std::string> strings_;
    std::map<uint16_t, int> stringLines_;
    std::string stringOptions_;
    SourcePos stringPos_;
    uint16_t nextIconId_ = 1;
};

}  // namespace

std::vector<Resource> CompileScript(const std::string& source, const std::string& path,
                                    const std::vector<std::string>& includeDirs) {
    return ScriptCompiler(path, includeDirs).run(source);
}

std::vector<Resource> CompileScriptFile(const std::string& path,
                                        const std::vector<std::string>& includeDirs) {
    return CompileScript(ReadFileText(path), path, includeDirs);
}

}  // namespace rc
