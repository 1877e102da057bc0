// The WebAssembly core against the native one: the shared grading table, the package loader
// on every sample (the same record dump from both builds), and the page's text encoding.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { Cp1252, loadCore, need, pagePackage, sampleNames } from './core_harness.mjs';

const wasm = await loadCore();
const scratch = mkdtempSync(path.join(tmpdir(), 'tamzo-core-'));

function gradingCases() {
  return readFileSync(need('TAMZO_GRADING_CASES'), 'utf8').split('\n')
    .map((line, i) => ({ line: i + 1, fields: line.split('\t') }))
    .filter(({ fields }) => fields.length === 3 && !fields[0].startsWith('#'));
}

test('every row of the shared grading table gives its word in the wasm core', () => {
  const cases = gradingCases();
  assert.ok(cases.length >= 50);
  for (const { line, fields: [expected, typed, word] } of cases)
    assert.equal(wasm.grade(Cp1252.encode(expected), Cp1252.encode(typed)), word, `line ${line}: «${expected}» typed «${typed}»`);
});

function nativeDump(blocks, name) {
  const files = ['link', 'questions', 'codes'].map((part) => {
    const file = path.join(scratch, `${name}.${part}`);
    writeFileSync(file, blocks[part]);
    return file;
  });
  return execFileSync(need('TAMZO_RECORD_DUMP'), files);
}

function wasmDump(blocks) {
  wasm.load(blocks.link, blocks.questions, blocks.codes);
  return wasm.dump();
}

test('the package loader gives the same record natively and in wasm for every sample', () => {
  for (const name of sampleNames) {
    const page = path.join(scratch, `${name}.html`);
    execFileSync(need('TAMZO_PACK'), ['html', path.join(need('TAMZO_SAMPLES'), name, 'quiz.toml'), '-o', page]);
    const blocks = pagePackage(page);
    const native = nativeDump(blocks, name);
    assert.match(native.toString('latin1'), /^result=0$/m, name);
    assert.deepEqual(wasmDump(blocks), native, name);
  }
});

test('broken packages fail the same way in both builds', () => {
  const good = pagePackage(path.join(scratch, 'images.html'));
  const cut = (bytes, n) => bytes.slice(0, n);
  const flipped = (bytes, at) => { const copy = bytes.slice(); copy[at] ^= 0x5a; return copy; };
  const cases = {
    noQuestionBlock: { ...good, questions: new Uint8Array(0) },
    badLink: { ...good, link: new Uint8Array(70).fill(0xff) },
    cutQuestions: { ...good, questions: cut(good.questions, good.questions.length >> 1) },
    flippedQuestions: { ...good, questions: flipped(good.questions, 40) },
    noCodes: { ...good, codes: new Uint8Array(0) },
  };
  for (const [name, blocks] of Object.entries(cases)) assert.deepEqual(wasmDump(blocks), nativeDump(blocks, name), name);
});

test('typed text becomes the bytes the player\'s edit box holds, on the table measured under Wine', () => {
  const rows = readFileSync(need('TAMZO_TYPED_TEXTS'), 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
  assert.ok(rows.length >= 20);
  for (const row of rows) {
    const [text, hex] = row.split('\t');
    assert.equal(Buffer.from(Cp1252.encode(text)).toString('hex'), hex, text);
  }
});

test('typed text reaches the core as Windows-1252, composed, with ? for what it cannot hold', () => {
  const cases = [
    ['été', [0xe9, 0x74, 0xe9]],
    ['e\u0301te\u0301', [0xe9, 0x74, 0xe9]],  // decomposed accents, as some phone keyboards send them
    ['cœur €', [0x63, 0x9c, 0x75, 0x72, 0x20, 0x80]],
    ['Łódź', [0x4c, 0xf3, 0x64, 0x7a]],  // best-fit letters, as Windows gives them
    ['→ 😀', [0x3f, 0x20, 0x3f, 0x3f]],  // two '?' for a character outside the basic plane
    ['\u00a0x', [0xa0, 0x78]],  // a no-break space is not a space for the grading
  ];
  for (const [text, bytes] of cases) assert.deepEqual([...Cp1252.encode(text)], bytes, text);
  // The five bytes without a character of their own come back as Windows gives them.
  assert.equal(Cp1252.decode(Uint8Array.from([0x80, 0x81, 0x9c, 0xe9])), '€\u0081œé');
  const every = Uint8Array.from({ length: 255 }, (_, i) => i + 1);
  assert.deepEqual(Cp1252.encode(Cp1252.decode(every)), every);
  // A no-break space typed between words keeps them apart from the expected plain space.
  assert.equal(wasm.grade(Cp1252.encode('NEW YORK'), Cp1252.encode('new\u00a0york')), 'Quasiment');
  assert.equal(wasm.grade(Cp1252.encode('NOËL'), Cp1252.encode('noe\u0308l')), 'BRAVO');
});

// The player's fits, recorded under Wine (scripts/record_picture_fits.sh): the pictures whose
// fit is not the exact one, and a hash of every fit by blocks of 100 widths.
test('the wasm core fits every picture up to 4000 x 4000 pixels as the player does', () => {
  const BOX = 260, LARGEST = 4000, BLOCK = 100;
  const differing = new Map();
  const blocks = new Map();
  for (const line of readFileSync(need('TAMZO_PICTURE_FITS'), 'utf8').split('\n')) {
    const [kind, ...fields] = line.split(' ');
    if (kind === 'differ') differing.set(`${fields[0]}x${fields[1]}`, [Number(fields[2]), Number(fields[3])]);
    else if (kind === 'block') blocks.set(Number(fields[0]), BigInt(`0x${fields[1]}`));
  }
  assert.equal(blocks.size, LARGEST / BLOCK);
  const floored = (a, b) => Math.max(1, Math.floor((a * BOX) / b));
  const mismatches = [];
  for (let first = 1; first <= LARGEST; first += BLOCK) {
    let hash = 0xcbf29ce484222325n;
    const mix = (value) => {
      for (const byte of [value & 0xff, (value >> 8) & 0xff]) hash = BigInt.asUintN(64, (hash ^ BigInt(byte)) * 0x100000001b3n);
    };
    const fits = [];
    for (let w = first; w < first + BLOCK; ++w) {
      for (let h = 1; h <= LARGEST; ++h) {
        const [fw, fh] = wasm.fit(w, h, BOX, BOX);
        const player = differing.get(`${w}x${h}`) || (w >= h ? [BOX, floored(h, w)] : [floored(w, h), BOX]);
        if (fw !== player[0] || fh !== player[1]) mismatches.push(`${w} x ${h}: ${fw} x ${fh}, the player ${player[0]} x ${player[1]}`);
        fits.push(fw, fh);
      }
    }
    for (const value of fits) mix(value);
    assert.equal(hash, blocks.get(first), `widths from ${first}; ${mismatches.slice(0, 5).join('; ')}`);
  }
  assert.deepEqual(mismatches.slice(0, 10), []);
});
