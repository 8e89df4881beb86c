// The parameter text of click actions, read by the player's own tokenizer
// (js/actionparam.js) under node: the scene switch's texts as the publisher
// writes them (params.json, written by publishtours through the publisher
// itself, and a table of the same form), names that try to break out of
// their quotes, and malformed texts, which give null.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const script = path.join(here, '..', '..', 'src', 'resources', 'html5', 'js', 'actionparam.js');
const context = {};
vm.createContext(context);
vm.runInContext(fs.readFileSync(script, 'utf8'), context);
const parse = (text) => {
    const result = context.LxActionParam.parse(text);
    // Compared as plain data, outside the script's own realm.
    return result === null ? null : JSON.parse(JSON.stringify(result));
};

// What the publisher writes for a switch to name at yaw 30, pitch 10 (the
// tilt is its negation), field 90: the name's text escaped as in a string
// literal, the single quote too.
function switchParam(body) {
    return `{'id':'${body}','pan':'30','tilt':'-10','fov':'90','ep':'30','et':'-10','ef':'90'}`;
}
const view = { pan: '30', tilt: '-10', fov: '90', ep: '30', et: '-10', ef: '90' };

describe('scene switches as the publisher writes them', () => {
    const cases = [
        ['Hall', 'Hall'],
        ['Say "hi" \\ \'there\'', 'Say \\"hi\\" \\\\ \\\'there\\\''],
        ['%1 of %2', '%1 of %2'],
        ['x\',\'pan\':\'999', 'x\\\',\\\'pan\\\':\\\'999'],
        ['x\',\'pan\':\'999', 'x\\u0027,\\u0027pan\\u0027:\\u0027999'],
        ['a}b{c', 'a}b{c'],
        ['</script><img src=x onerror=alert(1)>', '</script><img src=x onerror=alert(1)>'],
        ['Caf\u00e9/Entr\u00e9e', 'Caf\u00e9/Entr\u00e9e'],
        ['\u5927\u5385 \u0417\u0430\u043b \u{1f304}', '\u5927\u5385 \u0417\u0430\u043b \u{1f304}'],
        ['line\nbreak\ttab\u2028', 'line\\nbreak\\ttab\\u2028'],
        ['\u0001 \\u0041', '\\u0001 \\\\u0041'],
        ['', ''],
    ];
    for (const [name, body] of cases) {
        test(JSON.stringify(name), () => {
            assert.deepEqual(parse(switchParam(body)), { id: name, ...view });
        });
    }
});

describe('the publisher\'s own parameters', () => {
    const tours = process.env.SKYLOOM_TOURS;
    test('every name comes back whole, the view beside it', () => {
        assert.ok(tours && fs.existsSync(path.join(tours, 'params.json')),
            'the published parameters are missing (SKYLOOM_TOURS, made by publishtours)');
        const params = JSON.parse(fs.readFileSync(path.join(tours, 'params.json'), 'utf8'));
        assert.ok(params.length >= 10);
        for (const { name, param } of params)
            assert.deepEqual(parse(param), { id: name, ...view }, param);
    });
});

describe('other well-formed texts', () => {
    const cases = [
        ['{}', {}],
        [" { 'id' : 'a' ,\n'pan':'1' } ", { id: 'a', pan: '1' }],
        ["{'id':'a','id':'b'}", { id: 'b' }],
        ["{'a\\/b':'\\b\\f\\r'}", { 'a/b': '\b\f\r' }],
    ];
    for (const [text, want] of cases) {
        test(JSON.stringify(text), () => {
            assert.deepEqual(parse(text), want);
        });
    }

    test('a member named __proto__ is a member, and changes no prototype', () => {
        const result = context.LxActionParam.parse("{'__proto__':'x','constructor':'y'}");
        assert.equal(Object.getOwnPropertyDescriptor(result, '__proto__').value, 'x');
        assert.equal(result.constructor, 'y');
        assert.equal(vm.runInContext('({}).x', context), undefined);
        assert.equal(Object.getPrototypeOf(result), vm.runInContext('Object.prototype', context));
    });
});

describe('malformed texts give null', () => {
    const cases = ['', 'Hall', "{'id':'a'", "{'id':'a',}", "{'id' 'a'}", "{'id':}", "{id:'a'}",
                   "{\"id\":\"a\"}", "{'id':'a\\q'}", "{'id':'a\\u12'}", "{'id':'a'} x", "{'id':'a'}}",
                   "{'id':'a\\'}", "{,}", null, undefined, 5, ['{}'], { id: 'a' }];
    for (const text of cases) {
        test(String(JSON.stringify(text)), () => {
            assert.equal(context.LxActionParam.parse(text), null);
        });
    }
});
