// Walks a command line's options: each is a bare word, `--name`, `--name VALUE` or `--name=VALUE`.
// Shared by the headless commands and the desktop's `play`.
#pragma once

#include <string>

namespace app::cli {

class OptionReader {
public:
    OptionReader(int argc, char** argv, int first) : argc_(argc), argv_(argv), i_(first - 1) {}

    // Moves to the next word; false at the end.
    bool Next() {
        if (++i_ >= argc_) return false;
        arg_ = argv_[i_];
        value_.clear();
        inlineValue_ = false;
        if (arg_.rfind("--", 0) == 0)
            if (std::size_t eq = arg_.find('='); eq != std::string::npos) {
                value_ = arg_.substr(eq + 1);
                arg_ = arg_.substr(0, eq);
                inlineValue_ = true;
            }
        return true;
    }

    // The current word, without an inline "=VALUE".
    const std::string& arg() const { return arg_; }
    bool IsOption() const { return arg_.size() > 1 && arg_[0] == '-'; }

    // The option's value: the inline one or the next word. False with `error` ("--x needs <what>")
    // when there is none, or when it is empty and empty values are refused.
    bool TakeValue(const char* what, std::string& error, bool allowEmpty = true) {
        if (!inlineValue_) {
            if (i_ + 1 >= argc_) return error = arg_ + " needs " + what, false;
            value_ = argv_[++i_];
        }
        if (!allowEmpty && value_.empty()) return error = arg_ + " needs " + what, false;
        return true;
    }
    const std::string& value() const { return value_; }

    // Every word after the current one, consuming them (for "--").
    template <class Fn>
    void TakeRest(Fn&& fn) {
        for (++i_; i_ < argc_; ++i_) fn(std::string(argv_[i_]));
    }

private:
    int argc_;
    char** argv_;
    int i_;
    std::string arg_, value_;
    bool inlineValue_ = false;
};

}  // namespace app::cli
