// Formatting rules that every amount, quantity and date on the PDF goes through.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { parseArguments } from '../lib/generate.mjs';
import { PAYMENT_FORMS, wordFor } from '../lib/dictionaries.mjs';
import { InputError } from '../lib/errors.mjs';
import { addDecimals, formatAccount, formatAmount, formatDateTime, formatQuantity, formatRate } from '../lib/format.mjs';
import { encodeNonAscii } from '../lib/qr.mjs';
import { rootInfo } from '../lib/xml.mjs';

const sp = (s) => s.replace(/ /g, '\u00a0');

test('amounts: two decimals, space-grouped thousands, comma, exact digits', () => {
    const cases = [
        ['2051', '2 051,00'],
        ['-200', '-200,00'],
        ['0.95', '0,95'],
        ['1.5', '1,50'],
        ['1234567.89', '1 234 567,89'],
        ['-40650.41', '-40 650,41'],
        ['0.12345678', '0,12345678'],
        ['100.10000', '100,10'],
        ['-0.00', '0,00'],
        ['+5', '5,00'],
        ['007', '7,00'],
        ['', ''],
        ['n/a', 'n/a'],
    ];
    for (const [input, expected] of cases) {
        assert.equal(formatAmount(input), sp(expected), input);
    }
});

test('quantities and rates keep exactly their significant digits', () => {
    for (const [input, expected] of [['1', '1'], ['1.000000', '1'], ['4.1245', '4,1245'], ['1000', '1 000'], ['0.5', '0,5']]) {
        assert.equal(formatQuantity(input), sp(expected), input);
    }
    for (const [input, expected] of [['23', '23%'], ['0 WDT', '0% WDT'], ['zw', 'zw'], ['np I', 'np I']]) {
        assert.equal(formatRate(input), expected, input);
    }
});

test('decimal sums are exact', () => {
    assert.equal(addDecimals('1666.66', '383.33'), '2049.99');
    assert.equal(addDecimals('-162.60', '-37.40'), '-200.00');
    assert.equal(addDecimals('0.1', '0.2'), '0.3');
    assert.equal(addDecimals('10', '-10.5'), '-0.5');
    assert.equal(addDecimals('x', '1'), null);
});

test('date-times, account numbers', () => {
    assert.equal(formatDateTime('2025-09-16T11:02:41.584+02:00'), '2025-09-16 11:02:41 (UTC+02:00)');
    assert.equal(formatDateTime('2026-02-01T00:00:00Z'), '2026-02-01 00:00:00 (UTC)');
    assert.equal(formatDateTime('wczoraj'), 'wczoraj');
    assert.equal(formatAccount('73111111111111111111111111'), '73 1111 1111 1111 1111 1111 1111');
    assert.equal(formatAccount('PL61109010140000071219812874'), 'PL61 1090 1014 0000 0712 1981 2874');
    assert.equal(formatAccount('DE89370400440532013000'), 'DE89 3704 0044 0532 0130 00');
    assert.equal(formatAccount('konto 123'), 'konto 123');
});

test('non-ASCII characters of a link become UTF-8 percent escapes, the rest stays as given', () => {
    assert.equal(encodeNonAscii('https://a.test/x?q=ż&r=%20 ok'), 'https://a.test/x?q=%C5%BC&r=%20 ok');
    assert.equal(encodeNonAscii('https://a.test/€'), 'https://a.test/%E2%82%AC');
});

test('the root element and its namespace are found behind prolog, comments and prefixes', () => {
    assert.deepEqual(rootInfo('<?xml version="1.0"?><!-- x --><Faktura xmlns="urn:a"/>'), { name: 'Faktura', namespace: 'urn:a' });
    assert.deepEqual(rootInfo('<!DOCTYPE a [<!ENTITY e "x">]>\n<p:Potwierdzenie xmlns="urn:d" xmlns:p=\'urn:p\'>'), {
        name: 'Potwierdzenie',
        namespace: 'urn:p',
    });
    assert.equal(rootInfo('no xml here'), null);
});

test('arguments: the JSON object is optional and only its string members count', () => {
    assert.deepEqual(parseArguments(['invoice', 'a.xml', 'a.xml.pdf']), {
        kind: 'invoice',
        input: 'a.xml',
        output: 'a.xml.pdf',
        nrKSeF: '',
        qrCode: '',
        qrCodeCert: '',
        certSerial: '',
    });
    const full = parseArguments(['upo', 'a.upo', 'a.upo.pdf', '{"nrKSeF":"N","qrCode":"https://q","other":1}']);
    assert.equal(full.nrKSeF, 'N');
    assert.equal(full.qrCode, 'https://q');
    assert.equal(full.qrCodeCert, '');
    const offline = parseArguments(['invoice', 'a.xml', 'a.xml.pdf', '{"qrCode":"https://q","qrCodeCert":" https://c ","certSerial":"01F2"}']);
    assert.equal(offline.qrCodeCert, 'https://c');
    assert.equal(offline.certSerial, '01F2');
    assert.throws(() => parseArguments(['invoice', 'a.xml', 'b.pdf', '{"qrCodeCert":["x"]}']), InputError);
    assert.throws(() => parseArguments(['invoice', 'a.xml', 'a.xml']), InputError);
    assert.throws(() => parseArguments(['invoice', 'a.xml', 'b.pdf', 'null']), InputError);
});

test('codes become words; unknown codes, even names of object members, stay visible as codes', () => {
    assert.equal(wordFor(PAYMENT_FORMS, '6'), 'Przelew');
    assert.equal(wordFor(PAYMENT_FORMS, ' 1 '), 'Gotówka');
    assert.equal(wordFor(PAYMENT_FORMS, '9'), 'kod 9');
    assert.equal(wordFor(PAYMENT_FORMS, 'constructor'), 'kod constructor');
    assert.equal(wordFor(PAYMENT_FORMS, ''), '');
});
