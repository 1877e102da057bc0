// Benchmark of the quiz editor (run by hand, never a test):
//   node bench/studio_bench.mjs [TAMZO_PACK] [PLAYER]
//     (defaults build/native/pack/cli/tamzo-pack and build/win32/player/tamzo.exe)
// 1. Weight of tamzo-studio.html with the player inside (goal: under 2 MB).
// 2. Time until ready (the library compiled, the work restored, the forms built), from the
//    start of navigation, median of 7 loads with a fresh profile each (goal: under 1 s).
// 3. Export time of a 96-picture quiz opened from its folder: executable, page and .zip, each
//    timed inside the page, median of 5 (goal: under 5 s). The pictures are 12 photo-like
//    1024 x 768 JPEGs (ImageMagick plasma, fixed seeds) used 8 times each.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, statSync, writeFileSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(root, 'studio', 'package.json'));
const { chromium } = require('playwright-core');
const pack = process.argv[2] || path.join(root, 'build/native/pack/cli/tamzo-pack');
const player = process.argv[3] || path.join(root, 'build/win32/player/tamzo.exe');
const scratch = mkdtempSync(path.join(tmpdir(), 'tamzo-studio-bench-'));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const studio = path.join(scratch, 'tamzo-studio.html');
execFileSync(pack, ['studio', '-o', studio, '--player', player], { stdio: 'inherit' });
console.log(`weight: ${statSync(studio).size} bytes (player ${statSync(player).size})`);

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
async function open() {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  page.on('dialog', (d) => d.accept());
  await page.goto(pathToFileURL(studio).href);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  return { page, context };
}

const ready = [];
for (let i = 0; i < 7; ++i) {
  const { page, context } = await open();
  ready.push(Number(await page.getAttribute('body', 'data-ready-ms')));
  await context.close();
}
console.log(`time until ready: median ${median(ready)} ms (min ${Math.min(...ready)}, max ${Math.max(...ready)})`);

// The 96-picture quiz folder.
const folder = path.join(scratch, 'quiz96');
mkdirSync(path.join(folder, 'photos'), { recursive: true });
for (let k = 0; k < 12; ++k) {
  execFileSync('convert', ['-seed', String(100 + k), '-size', '1024x768', 'plasma:fractal', '-quality', '88',
    path.join(folder, 'photos', `p${k}.jpg`)]);
}
let toml = 'titre = "Quatre-vingt-seize photos"\ngenre = "images"\nmode_reponse = 1\ncodes = [' +
  Array.from({ length: 96 }, (_, i) => `"C${i + 1}"`).join(', ') + ']\n';
for (let n = 1; n <= 96; ++n) {
  copyFileSync(path.join(folder, 'photos', `p${n % 12}.jpg`), path.join(folder, 'photos', `q${n}.jpg`));
  toml += `\n[[question]]\nreponse = "Photo ${n}"\nimage = "photos/q${n}.jpg"\nimage_reponse = "photos/p${(n + 5) % 12}.jpg"\n`;
}
writeFileSync(path.join(folder, 'quiz.toml'), toml);

const { page, context } = await open();
await page.setInputFiles('#ouvrir-dossier', folder);
await page.waitForFunction(() => document.getElementById('etat').textContent.startsWith('Quiz ouvert'), null, { timeout: 60000 });
for (const [kind, name] of [[0, 'executable'], [1, 'page'], [2, '.zip']]) {
  const times = [];
  let size = 0;
  for (let i = 0; i < 5; ++i) {
    const [ms, bytes] = await page.evaluate((k) => {
      const t = performance.now();
      const out = window.tamzoStudio.exportBytes(k);
      return [performance.now() - t, out ? out.length : -1];
    }, kind);
    times.push(ms);
    size = bytes;
  }
  console.log(`export of the 96-picture quiz, ${name}: median ${Math.round(median(times))} ms (${size} bytes)`);
}
await context.close();
await browser.close();
