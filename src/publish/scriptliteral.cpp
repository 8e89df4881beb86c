/*
 * Finds the first assignment to a named variable in a script's text and turns the literal after it
 * into a QJsonValue. A Lexer cuts the text into tokens one at a time; a Reader holds the current
 * token and the two before it, and descends recursively through nested literals. assignedValue
 * drives both: it advances to the variable, reads the literal after "=", then goes through the
 * remaining tokens for another mention. A token of kind Broken stops each of these steps, because
 * the lexer's place in the text means nothing after it.
 */
#include "publish/scriptliteral.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ScriptLiteral {

namespace {

// A literal nested deeper than this is no configuration's, and the reader
// descends into each level on the stack.
constexpr int deepestNesting = 256;

// A default token is of kind End with empty text, so the Reader's two earlier tokens match no name
// or mark until they are filled.
struct Token
{
    enum Kind {
        End,
        // What this reader cannot take: an unterminated string or comment,
        // an escaped name, a template with code in it.
        Broken,
        Name,
        Text,
        Number,
        // Carries no text: a regular expression is stepped over, and literal() refuses it as a
        // value.
        Pattern,
        Mark,
    };
    Kind kind = End;
    // A name, a mark, or a string's value.
    QString text;
    // Set for Number only. A sign is a mark of its own, so this is never negative.
    double number = 0;
};

// The last two are the line and paragraph separators. They end a "//" comment and break off a
// regular expression, but string() lets them stand inside a string.
bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

bool isSpace(QChar c)
{
    // The byte-order mark counts as a space anywhere in a script.
    return c.isSpace() || c == QChar(0xfeff);
}

// ASCII digits only, unlike QChar::isDigit, since number() and hexValue() compute with the
// distance from '0'.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Gives 0 to 15, or -1 for anything else, including the null QChar that at() gives past the end. A
// caller with a smaller base compares the result with it.
int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

bool startsName(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$';
}

// Also used by pattern() to step over the flags behind the closing slash.
bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'$' || c == QChar(0x200c) || c == QChar(0x200d);
}

// Splits a script into tokens, as far as reading a literal and finding a
// variable's name needs: strings, numbers, names and regular expressions
// are told apart, so that nothing inside them is taken for code.
class Lexer
{
public:
    explicit Lexer(QStringView text) : m_text(text) {}

    // The order of the tests matters: a dot begins a number only when a digit follows, as in ".5",
    // and a slash is a plain mark only where m_divides says so. Comments are gone by then, so a
    // slash here never opens one. At the end of the text every further call gives End again.
    Token next()
    {
        if (!skipSpaceAndComments())
            return Token{Token::Broken};
        if (m_at >= m_text.size())
            return Token{Token::End};
        const QChar c = m_text[m_at];
        Token token;
        if (startsName(c))
            token = name();
        else if (isDigit(c) || (c == u'.' && isDigit(at(m_at + 1))))
            token = number();
        else if (c == u'"' || c == u'\'' || c == u'`')
            token = string(c);
        else if (c == u'/' && !m_divides)
            token = pattern();
        else if (c == u'\\')
            token = Token{Token::Broken};
        else
            token = mark();
        m_divides = dividesAfter(token);
        return token;
    }

private:
    // Gives a null QChar past the end, so looking ahead needs no bounds test.
    QChar at(qsizetype index) const { return index < m_text.size() ? m_text[index] : QChar(); }

    bool startsWith(QLatin1String text) const { return m_text.mid(m_at).startsWith(text); }

    void skipLine()
    {
        while (m_at < m_text.size() && !isLineEnd(m_text[m_at]))
            ++m_at;
    }

    // False where a comment never ends.
    bool skipSpaceAndComments()
    {
        // A "#!" line opens a script run by a shell.
        if (m_at == 0 && startsWith(QLatin1String("#!")))
            skipLine();
        while (m_at < m_text.size()) {
            if (isSpace(m_text[m_at])) {
                ++m_at;
            } else if (startsWith(QLatin1String("//")) || startsWith(QLatin1String("<!--"))) {
                skipLine();
            } else if (startsWith(QLatin1String("/*"))) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_at + 2);
                if (end < 0)
                    return false;
                m_at = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    Token name()
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && continuesName(m_text[m_at]))
            ++m_at;
        // A name spelt with an escape is one this reader does not compare.
        if (at(m_at) == u'\\')
            return Token{Token::Broken};
        return Token{Token::Name, m_text.mid(start, m_at - start).toString()};
    }

    Token number()
    {
        // With a prefix, as in 0x1F, base becomes 16 and m_at moves past "0x"; digits then holds
        // "1F" and the value is 1 * 16 + 15 = 31.
        int base = 10;
        if (m_text[m_at] == u'0') {
            const QChar kind = at(m_at + 1).toLower();
            base = kind == u'x' ? 16 : kind == u'o' ? 8 : kind == u'b' ? 2 : 10;
            if (base != 10)
                m_at += 2;
        }
        QString digits;
        bool dot = false;
        bool exponent = false;
        // Collects the digits without their "_" separators, so 1_000 becomes "1000". A second dot,
        // or a dot after the exponent, ends the number.
        for (; m_at < m_text.size(); ++m_at) {
            const QChar c = m_text[m_at];
            if (c == u'_')
                continue;
            if (base != 10) {
                const int value = hexValue(c);
                if (value < 0 || value >= base)
                    break;
                digits += c;
            } else if (isDigit(c)) {
                digits += c;
            } else if (c == u'.' && !dot && !exponent) {
                dot = true;
                digits += c;
            } else if ((c == u'e' || c == u'E') && !exponent) {
                exponent = true;
                digits += u'e';
                if (at(m_at + 1) == u'+' || at(m_at + 1) == u'-')
                    digits += m_text[++m_at];
            } else {
                break;
            }
        }
        // A BigInt's mark.
        if (at(m_at) == u'n')
            ++m_at;
        // A number must not run into a name or another digit: 3px, 0b12 and a bare 0x are all
        // Broken.
        if (digits.isEmpty() || startsName(at(m_at)) || isDigit(at(m_at)))
            return Token{Token::Broken};
        Token token{Token::Number};
        // An old octal number is written with a leading 0 and octal digits.
        const auto octalDigit = [](QChar c) { return c >= u'0' && c <= u'7'; };
        // 010 gives 8, but 089 has digits above 7 and stays decimal 89. A dot or an exponent fails
        // the test too, so 0.5 is decimal.
        const bool octal = base == 10 && digits.size() > 1 && digits.front() == u'0'
                           && std::all_of(digits.cbegin(), digits.cend(), octalDigit);
        if (base != 10 || octal) {
            for (const QChar c : std::as_const(digits))
                token.number = token.number * (octal ? 8 : base) + hexValue(c);
            return token;
        }
        // "5." and ".5" are numbers in a script.
        if (digits.startsWith(u'.'))
            digits.prepend(u'0');
        // Turns 1.e5 into 1.0e5, so that a digit stands on both sides of the dot.
        digits.replace(QStringLiteral(".e"), QStringLiteral(".0e"));
        if (digits.endsWith(u'.'))
            digits += u'0';
        // The part after the e, such as "-400", and empty without an exponent. 1e and 1e+ have no
        // digit there and are Broken.
        const QString power = digits.section(u'e', 1);
        if (exponent && !std::any_of(power.cbegin(), power.cend(), isDigit))
            return Token{Token::Broken};
        bool valid = false;
        token.number = digits.toDouble(&valid);
        // Beyond a double's range, a script takes Infinity or 0.
        if (!valid)
            token.number = power.startsWith(u'-') ? 0.0 : std::numeric_limits<double>::infinity();
        return token;
    }

    // Appends the character of the escape after a backslash; false where it
    // is no escape a string may hold.
    bool escape(QChar quote, QString *value)
    {
        // string() has already stepped over the backslash, so m_at is at the character that
        // selects the escape.
        if (m_at >= m_text.size())
            return false;
        const QChar c = m_text[m_at++];
        switch (c.unicode()) {
        case u'n':
            *value += u'\n';
            return true;
        case u't':
            *value += u'\t';
            return true;
        case u'r':
            *value += u'\r';
            return true;
        case u'b':
            *value += u'\b';
            return true;
        case u'f':
            *value += u'\f';
            return true;
        case u'v':
            *value += u'\v';
            return true;
        case u'\r':
            // The line goes on on the next one.
            if (at(m_at) == u'\n')
                ++m_at;
            return true;
        case u'\n':
        case 0x2028:
        case 0x2029:
            return true;
        case u'x': {
            // \x41 gives 4 * 16 + 1 = 65, an "A". Both digits are required.
            const int high = hexValue(at(m_at));
            const int low = hexValue(at(m_at + 1));
            if (high < 0 || low < 0)
                return false;
            m_at += 2;
            *value += QChar(high * 16 + low);
            return true;
        }
        case u'u': {
            char32_t code = 0;
            if (at(m_at) == u'{') {
                qsizetype end = m_at + 1;
                for (; hexValue(at(end)) >= 0; ++end) {
                    code = code * 16 + char32_t(hexValue(at(end)));
                    // Tested after each digit, so code cannot overflow however many digits the
                    // braces hold.
                    if (code > 0x10ffff)
                        return false;
                }
                if (end == m_at + 1 || at(end) != u'}')
                    return false;
                m_at = end + 1;
            } else {
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(at(m_at + i));
                    if (digit < 0)
                        return false;
                    code = code * 16 + char32_t(digit);
                }
                m_at += 4;
            }
            *value += QString::fromUcs4(&code, 1);
            return true;
        }
        default:
            break;
        }
        // In a template the digit falls through and stands for itself.
        if (c >= u'0' && c <= u'7' && quote != u'`') {
            // An old octal escape, at most 0377.
            int code = c.unicode() - u'0';
            // After a first digit of 0 to 3 two more may follow, after 4 to 7 only one. So \101 is
            // 65, while \477 is \47, which is 39, followed by a plain 7.
            const int most = c <= u'3' ? 2 : 1;
            for (int i = 0; i < most && at(m_at) >= u'0' && at(m_at) <= u'7'; ++i)
                code = code * 8 + (m_text[m_at++].unicode() - u'0');
            *value += QChar(code);
            return true;
        }
        *value += c;
        return true;
    }

    // Gives the decoded value without its quotes. Each way out of the loop other than the closing
    // quote, the end of the text included, leads to Broken. A "$" in a template is kept unless "{"
    // follows it.
    Token string(QChar quote)
    {
        QString value;
        ++m_at;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (c == quote)
                return Token{Token::Text, value};
            if (c == u'\\') {
                if (!escape(quote, &value))
                    break;
                continue;
            }
            // A string ends on its line; a template's code is not read.
            if ((quote != u'`' && (c == u'\n' || c == u'\r')) || (quote == u'`' && c == u'$' && at(m_at) == u'{'))
                break;
            value += c;
        }
        return Token{Token::Broken};
    }

    // Looks only for the end of the expression. A slash inside a class, as in /[/]/, does not
    // close it, and a backslash takes the next character along.
    Token pattern()
    {
        ++m_at;
        bool inClass = false;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (isLineEnd(c))
                break;
            if (c == u'\\') {
                if (m_at >= m_text.size() || isLineEnd(m_text[m_at]))
                    break;
                ++m_at;
            } else if (c == u'[') {
                inClass = true;
            } else if (c == u']') {
                inClass = false;
            } else if (c == u'/' && !inClass) {
                // Left in place, flags such as "gi" would come out as a Name, which restNames()
                // could take for the variable.
                while (m_at < m_text.size() && continuesName(m_text[m_at]))
                    ++m_at;
                return Token{Token::Pattern};
            }
        }
        return Token{Token::Broken};
    }

    // A mark is a single character unless it begins with "=": "+=" comes out as "+" and then "=".
    // A "=" mark directly after a name is therefore a plain assignment.
    Token mark()
    {
        const qsizetype start = m_at++;
        // "=" alone assigns; "==", "===" and "=>" do not.
        if (m_text[start] == u'=') {
            while (at(m_at) == u'=' || (at(m_at) == u'>' && m_at == start + 1))
                ++m_at;
        }
        return Token{Token::Mark, m_text.mid(start, m_at - start).toString()};
    }

    // Whether a "/" after the token divides, or begins a regular expression.
    static bool dividesAfter(const Token &token)
    {
        // Words that an operand follows: the slash in "return /x/" opens a pattern, while after
        // another name, as in "a / b", it divides.
        static const QStringList beforeExpression{
            QStringLiteral("return"), QStringLiteral("typeof"), QStringLiteral("instanceof"), QStringLiteral("in"),
            QStringLiteral("of"),     QStringLiteral("new"),    QStringLiteral("delete"),     QStringLiteral("void"),
            QStringLiteral("throw"),  QStringLiteral("case"),   QStringLiteral("do"),         QStringLiteral("else"),
            QStringLiteral("yield"),  QStringLiteral("await")};
        switch (token.kind) {
        case Token::Name:
            return !beforeExpression.contains(token.text);
        case Token::Text:
        case Token::Number:
        case Token::Pattern:
            return true;
        // A closing bracket is taken to end an operand; after another mark, such as "=" or ",", a
        // slash opens a pattern.
        case Token::Mark:
            return token.text == QLatin1String(")") || token.text == QLatin1String("]")
                   || token.text == QLatin1String("}");
        default:
            return false;
        }
    }

    // Only a view: the text must outlive the lexer.
    QStringView m_text;
    qsizetype m_at = 0;
    bool m_divides = false;
};

// The tokens of a script one after another, with the two before the
// current one, and the literals among them.
class Reader
{
public:
    // Reads the first token at once, so token() is valid from the start.
    explicit Reader(QStringView text) : m_lexer(text) { m_token = m_lexer.next(); }

    const Token &token() const { return m_token; }

    void advance()
    {
        // The inner exchange stores the next token and hands back the current one; the outer
        // stores that in m_before and hands back the older one. All three move along by one.
        m_beforeThat = std::exchange(m_before, std::exchange(m_token, m_lexer.next()));
    }

    bool isMark(const char *text) const
    {
        return m_token.kind == Token::Mark && m_token.text == QLatin1String(text);
    }

    // The token names the global variable: alone, or as a member of the
    // global object.
    bool namesGlobal(const QString &variable) const
    {
        if (m_token.kind != Token::Name || m_token.text != variable)
            return false;
        // "x" and "window.x" pass, "other.x" does not.
        if (m_before.kind != Token::Mark || m_before.text != QLatin1String("."))
            return true;
        static const QStringList globalObject{QStringLiteral("window"), QStringLiteral("self"),
                                              QStringLiteral("globalThis"), QStringLiteral("this")};
        return m_beforeThat.kind == Token::Name && globalObject.contains(m_beforeThat.text);
    }

    // Whether the rest of the script names the variable, or cannot be read
    // far enough to tell.
    bool restNames(const QString &variable)
    {
        // Starts at the current token, which after literal() is the first one behind the literal.
        // What precedes a name is not looked at, so "other.x" or a key x counts as well: in doubt
        // the answer is true.
        for (; m_token.kind != Token::End; advance()) {
            if (m_token.kind == Token::Broken || (m_token.kind == Token::Name && m_token.text == variable))
                return true;
        }
        return false;
    }

    // On success the current token is the one behind the literal, where object() and array()
    // expect a comma or the closing mark. On failure the reader stays somewhere inside the literal
    // and value is not to be used.
    bool literal(QJsonValue *value, int depth)
    {
        // The outermost value has depth 0, so depth 256 is still read and 257 refused. Parentheses
        // and signs count as levels too, so a long run of "(" or "-" cannot exhaust the stack.
        if (depth > deepestNesting)
            return false;
        const Token token = m_token;
        switch (token.kind) {
        case Token::Text:
            *value = token.text;
            advance();
            return true;
        case Token::Number:
            *value = token.number;
            advance();
            return true;
        case Token::Name:
            if (!word(token.text, value))
                return false;
            advance();
            return true;
        case Token::Mark:
            break;
        default:
            return false;
        }
        if (isMark("{"))
            return object(value, depth);
        if (isMark("["))
            return array(value, depth);
        if (isMark("(")) {
            advance();
            if (!literal(value, depth + 1) || !isMark(")"))
                return false;
            advance();
            return true;
        }
        if (isMark("-") || isMark("+")) {
            const double sign = isMark("-") ? -1.0 : 1.0;
            advance();
            QJsonValue number;
            // A sign is taken before a number only: -5 gives -1.0 * 5, while -"5" and -true are
            // refused although a script would convert them.
            if (!literal(&number, depth + 1) || !number.isDouble())
                return false;
            *value = sign * number.toDouble();
            return true;
        }
        return false;
    }

private:
    // False for a name other than these constants, so a reference to another variable or a call
    // ends the reading.
    static bool word(const QString &name, QJsonValue *value)
    {
        if (name == QLatin1String("true") || name == QLatin1String("false"))
            *value = name == QLatin1String("true");
        else if (name == QLatin1String("null"))
            *value = QJsonValue(QJsonValue::Null);
        else if (name == QLatin1String("undefined"))
            *value = QJsonValue(QJsonValue::Undefined);
        else if (name == QLatin1String("Infinity"))
            *value = std::numeric_limits<double>::infinity();
        else if (name == QLatin1String("NaN"))
            *value = std::numeric_limits<double>::quiet_NaN();
        else
            return false;
        return true;
    }

    // A key as the script names it: a string, a name or a number.
    bool key(QString *name)
    {
        // Reserved words come as Name tokens and are allowed. A numeric key takes its decimal
        // form: 0x10 and 16.0 both become "16". The size is tested before the cast to qint64,
        // which is undefined for Infinity.
        if (m_token.kind == Token::Text || m_token.kind == Token::Name)
            *name = m_token.text;
        else if (m_token.kind == Token::Number)
            *name = std::floor(m_token.number) == m_token.number && std::fabs(m_token.number) < 9007199254740992.0
                        ? QString::number(qint64(m_token.number))
                        : QString::number(m_token.number, 'g', 17);
        else
            return false;
        advance();
        return true;
    }

    // Called with "{" as the current token. An unclosed object ends the loop, since key() refuses
    // End and Broken. A shorthand member or a computed key is refused as well, for want of a name
    // followed by ":".
    bool object(QJsonValue *value, int depth)
    {
        QJsonObject members;
        advance();
        while (!isMark("}")) {
            QString name;
            if (!key(&name) || !isMark(":"))
                return false;
            advance();
            // A member given undefined is not kept: inserting an Undefined value into a
            // QJsonObject removes the key.
            QJsonValue member;
            if (!literal(&member, depth + 1))
                return false;
            // A later member of the same name takes the earlier one's place.
            members.insert(name, member);
            // The brace may follow the comma directly, which allows {a:1,}. Another mark, such as
            // the "+" in {a:1+2}, is refused.
            if (isMark(","))
                advance();
            else if (!isMark("}"))
                return false;
        }
        advance();
        *value = members;
        return true;
    }

    // The comma behind an element is consumed with it, so [1,,2] gives 1, null and 2, and [1,]
    // gives one element.
    bool array(QJsonValue *value, int depth)
    {
        QJsonArray elements;
        advance();
        while (!isMark("]")) {
            // A hole between two commas.
            if (isMark(",")) {
                elements.append(QJsonValue(QJsonValue::Null));
                advance();
                continue;
            }
            QJsonValue element;
            if (!literal(&element, depth + 1))
                return false;
            elements.append(element);
            if (isMark(","))
                advance();
            else if (!isMark("]"))
                return false;
        }
        advance();
        *value = elements;
        return true;
    }

    Lexer m_lexer;
    Token m_token;
    Token m_before;
    Token m_beforeThat;
};

} // namespace

// Only the first assignment counts: when no literal follows it, as in "x = x || {}", later ones
// are not tried. Judge success by reading, not by the value, since "x = undefined" gives Undefined
// with Read.
QJsonValue assignedValue(const QByteArray &script, const QString &variable, Reading *reading)
{
    *reading = Reading::NotRead;
    // The lexer keeps a view into this string, so it must live as long as reader.
    const QString text = QString::fromUtf8(script);
    Reader reader(text);
    // What the script does with the variable before it sets it changes
    // nothing that setting it gives.
    while (reader.token().kind != Token::End && reader.token().kind != Token::Broken) {
        if (!reader.namesGlobal(variable)) {
            reader.advance();
            continue;
        }
        reader.advance();
        // The token behind the name is not skipped, since it may be the variable itself: in "var
        // x" with "x = {}" on the next line, the second x directly follows the first.
        if (!reader.isMark("="))
            continue;
        reader.advance();
        QJsonValue value;
        if (!reader.literal(&value, 0))
            return QJsonValue(QJsonValue::Undefined);
        *reading = reader.restNames(variable) ? Reading::ReadButNamedAgain : Reading::Read;
        return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace ScriptLiteral
