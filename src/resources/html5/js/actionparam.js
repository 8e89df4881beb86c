/*
 * Reading the parameter text of a click action, such as a scene switch's
 * {'id':'Hall','pan':'30','tilt':'-10','fov':'90'}: braces round members
 * separated by commas, each a single-quoted name, a colon and a
 * single-quoted value. Inside the quotes a backslash starts an escape:
 * \' \" \\ \/ \b \f \n \r \t and \uXXXX. Blanks between the parts are
 * allowed.
 *
 * LxActionParam.parse(text) returns an object holding each member's text
 * (a name given twice keeps its last value), or null when the text is not
 * of that form. The text is only read character by character: nothing of it
 * is ever run.
 */
var LxActionParam = (function () {
    'use strict';

    var ESCAPES = { '\'': '\'', '"': '"', '\\': '\\', '/': '/', b: '\b', f: '\f', n: '\n', r: '\r', t: '\t' };

    function Reader(text) {
        this.text = text;
        this.at = 0;
    }

    Reader.prototype.skipBlanks = function () {
        while (this.at < this.text.length && /\s/.test(this.text.charAt(this.at)))
            ++this.at;
    };

    // Takes the expected character (after blanks), or fails.
    Reader.prototype.expect = function (character) {
        this.skipBlanks();
        if (this.text.charAt(this.at) !== character)
            return false;
        ++this.at;
        return true;
    };

    // A single-quoted text, or null.
    Reader.prototype.quoted = function () {
        if (!this.expect('\''))
            return null;
        var out = '';
        while (this.at < this.text.length) {
            var c = this.text.charAt(this.at++);
            if (c === '\'')
                return out;
            if (c !== '\\') {
                out += c;
                continue;
            }
            var e = this.text.charAt(this.at++);
            if (Object.prototype.hasOwnProperty.call(ESCAPES, e)) {
                out += ESCAPES[e];
            } else if (e === 'u' && /^[0-9a-fA-F]{4}$/.test(this.text.substr(this.at, 4))) {
                out += String.fromCharCode(parseInt(this.text.substr(this.at, 4), 16));
                this.at += 4;
            } else {
                return null;
            }
        }
        return null;
    };

    function parse(text) {
        if (typeof text !== 'string')
            return null;
        var reader = new Reader(text);
        var members = Object.create(null);
        if (!reader.expect('{'))
            return null;
        reader.skipBlanks();
        if (!reader.expect('}')) {
            for (;;) {
                var name = reader.quoted();
                if (name === null || !reader.expect(':'))
                    return null;
                var value = reader.quoted();
                if (value === null)
                    return null;
                members[name] = value;
                if (reader.expect('}'))
                    break;
                if (!reader.expect(','))
                    return null;
            }
        }
        reader.skipBlanks();
        if (reader.at !== text.length)
            return null;
        var result = {};
        for (var key in members)
            Object.defineProperty(result, key, { value: members[key], enumerable: true, writable: true });
        return result;
    }

    return { parse: parse };
}());
