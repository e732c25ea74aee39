// Named constants of a resource script: #define lines of the script and of
// the headers it includes, evaluated when a statement uses them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/rc/diagnostics.h"
#include "tools/rc/token_stream.h"

namespace rc {

class ConstantTable {
public:
    void define(const std::string& name, const std::string& body, const SourcePos& pos);
    bool has(const std::string& name) const { return defines_.count(name) != 0; }
    // The value of the constant; fails at `use` when it is unknown or its body
    // is no integer expression.
    int64_t value(const std::string& name, const SourcePos& use) const;

    // Reads the #define lines of a C header and of the headers it includes in
    // turn; everything else in a header is skipped. `includeDirs` are searched
    // after the including file's own folder. System headers (<name>) that a
    // header includes and that are not found are skipped: they hold no
    // constants of ours.
    void includeHeader(const std::string& spelled, const SourcePos& from,
                       const std::vector<std::string>& includeDirs, bool fromHeader = false);

private:
    struct Define {
        std::string body;
        SourcePos pos;
    };
    void scanHeader(const std::string& path, const std::vector<std::string>& includeDirs);

    std::map<std::string, Define> defines_;
    std::set<std::string> included_;
    mutable std::set<std::string> evaluating_;
};

// expression := term ('|' term)* ; term := unary (('+' | '-') unary)* ;
// unary := '-' unary | '(' expression ')' | number | constant
int64_t EvaluateExpression(TokenStream& tokens, const ConstantTable& constants);

std::optional<std::string> FindInclude(const std::string& spelled, const SourcePos& from,
                                       const std::vector<std::string>& includeDirs);
// The file named by an #include line ("name" or <name>): the including file's folder first.
std::string ResolveInclude(const std::string& spelled, const SourcePos& from,
                           const std::vector<std::string>& includeDirs);
// The directive's word and the rest ("define", "X 1").
void SplitDirective(const std::string& line, std::string& word, std::string& rest);

}  // namespace rc
