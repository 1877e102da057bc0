// Loads the WebAssembly core and the page's text encoder in node, and reads the package that
// tamzo-pack embedded in a page. Shared by the node tests.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const require = createRequire(import.meta.url);
const here = path.dirname(fileURLToPath(import.meta.url));
export const Cp1252 = require(path.join(here, '..', 'cp1252.js'));

export function need(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (run through ctest or scripts/test.sh)`);
  return value;
}

export async function loadCore() {
  const core = await require(need('TAMZO_WEB_CORE'))();
  const withBytes = (bytes, action) => {
    const at = core._malloc(bytes.length + 1);
    core.HEAPU8.set(bytes, at);
    core.HEAPU8[at + bytes.length] = 0;
    try { return action(at, bytes.length); } finally { core._free(at); }
  };
  const bytesAt = (at) => { let n = 0; while (core.HEAPU8[at + n]) ++n; return core.HEAPU8.slice(at, at + n); };
  return {
    core,
    grade: (expectedBytes, typedBytes) =>
      Cp1252.decode(bytesAt(withBytes(expectedBytes, (e) => withBytes(typedBytes, (t) => core._tz_grade(e, t))))),
    load(link, questions, codes) {
      const fixed = new Uint8Array(70);
      fixed.set(link.subarray(0, 70));
      return withBytes(fixed, (l) => withBytes(questions, (q, qn) => withBytes(codes, (c, cn) => core._tz_load(l, q, qn, c, cn))));
    },
    dump: () => Buffer.from(bytesAt(core._tz_record_dump())),
    fit: (width, height, boxWidth, boxHeight) => {
      const packed = core._tz_fit(width, height, boxWidth, boxHeight);
      return [packed >>> 16, packed & 0xffff];
    },
  };
}

// The stored blocks embedded in a page written by tamzo-pack html.
export function pagePackage(htmlPath) {
  const html = readFileSync(htmlPath, 'latin1');
  const match = html.match(/<script type="application\/json" id="tamzo-package">([^<]*)<\/script>/);
  if (!match) throw new Error(`no package in ${htmlPath}`);
  const pkg = JSON.parse(match[1]);
  const bytes = (b64) => new Uint8Array(Buffer.from(b64, 'base64'));
  return { link: bytes(pkg.link), questions: bytes(pkg.questions), codes: bytes(pkg.codes) };
}

export const sampleNames = ['texte', 'images', 'audio', 'video'];
