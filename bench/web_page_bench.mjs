// Benchmark of the web page (run by hand, never a test):
//   node bench/web_page_bench.mjs [TAMZO_PACK]      (default build/native/pack/cli/tamzo-pack)
// 1. Page weight beyond the media: the page of each sample less its embedded pictures and clips
//    (goal: at most 300 kB).
// 2. Time to a usable page (answer boxes built, saved progress regraded) for a 96-question
//    picture quiz in headless chromium, from the start of navigation, median of 7 loads with a
//    fresh profile each (goal: at most 1 s). The quiz uses the sample's nine pictures in turn.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, copyFileSync, readdirSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(root, 'web', 'tests', 'package.json'));
const { chromium } = require('playwright-core');
const pack = process.argv[2] || path.join(root, 'build/native/pack/cli/tamzo-pack');
const scratch = mkdtempSync(path.join(tmpdir(), 'tamzo-bench-'));

function html(input, name) {
  const out = path.join(scratch, `${name}.html`);
  execFileSync(pack, ['html', input, '-o', out], { stdio: ['ignore', 'ignore', 'inherit'] });
  return out;
}

function weightBeyondMedia(file) {
  const text = readFileSync(file, 'latin1');
  const media = text.match(/<script type="application\/json" id="tamzo-media">([^<]*)<\/script>/)[1];
  return { total: text.length, media: media.length, rest: text.length - media.length };
}

console.log('page weight (bytes)        total     media  beyond media');
for (const name of ['texte', 'images', 'audio', 'video']) {
  const w = weightBeyondMedia(html(path.join(root, 'samples', name, 'quiz.toml'), name));
  console.log(`${name.padEnd(22)} ${String(w.total).padStart(9)} ${String(w.media).padStart(9)} ${String(w.rest).padStart(13)}`);
}

// The 96-question picture quiz.
const dir = path.join(scratch, 'quiz96');
mkdirSync(path.join(dir, 'pictures'), { recursive: true });
const pictures = readdirSync(path.join(root, 'samples/images/pictures')).filter((f) => f.startsWith('q')).sort();
for (const f of pictures) copyFileSync(path.join(root, 'samples/images/pictures', f), path.join(dir, 'pictures', f));
let toml = 'titre = "Quatre-vingt-seize images"\nauteur = "Banc d\'essai"\nexplications = "Nommez chaque image."\n' +
  'genre = "images"\nmode_reponse = 2\ncodes = [' + Array.from({ length: 96 }, (_, i) => `"code ${i + 1}"`).join(', ') + ']\n';
for (let q = 1; q <= 96; ++q)
  toml += `\n[[question]]\nreponse = "reponse ${q}"\nindice = "indice ${q}"\nimage = "pictures/${pictures[(q - 1) % pictures.length]}"\n`;
writeFileSync(path.join(dir, 'quiz.toml'), toml);
const big = html(path.join(dir, 'quiz.toml'), 'quiz96');
const w = weightBeyondMedia(big);
console.log(`${'96 pictures'.padEnd(22)} ${String(w.total).padStart(9)} ${String(w.media).padStart(9)} ${String(w.rest).padStart(13)}`);

// The same quiz with 96 distinct photo-like 640 x 480 JPEGs (ImageMagick plasma, fixed seeds),
// an 18 MB page: most pictures are far below the first rows.
const photos = path.join(scratch, 'photos96');
mkdirSync(path.join(photos, 'pictures'), { recursive: true });
let photoToml = toml.replace(/image = "pictures\/[^"]*"/g, '');
for (let q = 1; q <= 96; ++q) {
  const file = path.join(photos, 'pictures', `p${q}.jpg`);
  execFileSync('convert', ['-seed', String(q), '-size', '640x480', 'plasma:fractal', '-quality', '92', file]);
  photoToml = photoToml.replace(`indice = "indice ${q}"\n`, `indice = "indice ${q}"\nimage = "pictures/p${q}.jpg"\n`);
}
writeFileSync(path.join(photos, 'quiz.toml'), photoToml);
const photoPage = html(path.join(photos, 'quiz.toml'), 'photos96');
console.log(`${'96 photos 640 x 480'.padEnd(22)} ${String(readFileSync(photoPage).length).padStart(9)}`);

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
// Navigation start to the first answer box taking a typed answer (the page's ready mark), median
// of 7 loads with a fresh profile each.
async function readyTimes(file) {
  const times = [];
  for (let run = 0; run < 7; ++run) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
    const page = await context.newPage();
    await page.goto(pathToFileURL(file).href);
    await page.waitForSelector('body[data-ready="1"]', { timeout: 30000 });
    times.push(Number(await page.getAttribute('body', 'data-ready-ms')));
    await context.close();
  }
  return times.sort((a, b) => a - b);
}
for (const [name, file] of [['96-question picture quiz', big], ['96 photos of 640 x 480', photoPage]]) {
  const times = await readyTimes(file);
  console.log(`time to usable page, ${name}: median ${times[3]} ms (min ${times[0]}, max ${times[6]})`);
}
await browser.close();
