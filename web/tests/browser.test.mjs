// The page in a real browser: Debian's chromium, headless, driven by playwright-core (no
// browser download: the system's chromium is named). Each sample's page is written by
// tamzo-pack html from its TOML file and opened from a file URL; pages converted from the
// sample executables must play the same.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';
import { chromium } from 'playwright-core';
import { need, sampleNames } from './core_harness.mjs';

const READY_TIMEOUT = 10000;
const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const scratch = mkdtempSync(path.join(tmpdir(), 'tamzo-browser-'));
const shots = process.env.TAMZO_SCREENSHOTS || path.join(scratch, 'screenshots');
mkdirSync(shots, { recursive: true });
const GREEN = 'rgb(0, 255, 0)', RED = 'rgb(255, 0, 0)', AMBER = 'rgb(255, 203, 38)';

let browser;
before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.TAMZO_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
});
after(async () => { await browser?.close(); });

// What a sample's TOML says: its answers and its codes, in order.
function sample(name) {
  const toml = readFileSync(path.join(need('TAMZO_SAMPLES'), name, 'quiz.toml'), 'utf8');
  const answers = [...toml.matchAll(/^reponse = "(.*)"$/gm)].map((m) => m[1]);
  const codes = toml.match(/^codes = \[([\s\S]*?)\]/m)[1].match(/"(.*)"/g).map((c) => c.slice(1, -1));
  return { answers, codes };
}

function pageFrom(input, name) {
  const out = path.join(scratch, `${name}.html`);
  execFileSync(need('TAMZO_PACK'), ['html', input, '-o', out], { stdio: ['ignore', 'ignore', 'pipe'] });
  return out;
}

const tomlPage = (name) => pageFrom(path.join(need('TAMZO_SAMPLES'), name, 'quiz.toml'), name);

// A page opened in a fresh context (its own storage), with every request it makes noted;
// beforeScripts(argument) runs in the page before its own scripts, at every load.
async function open(file, viewport = { width: 1000, height: 800 }, beforeScripts = null, argument = undefined) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  if (beforeScripts) await context.addInitScript(beforeScripts, argument);
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(pathToFileURL(file).href);
  await page.waitForSelector('body[data-ready="1"]', { timeout: READY_TIMEOUT });
  return { page, context, requests, errors };
}

async function answer(page, box, text, key = 'Enter') {
  await page.fill(`#answer-${box}`, text);
  await page.press(`#answer-${box}`, key);
}

const word = (page, box) => page.textContent(`#feedback-${box}`);
const colour = (page, box) => page.$eval(`#feedback-${box}`, (e) => getComputedStyle(e).backgroundColor);
const score = (page) => page.textContent('#score');
const code = (page) => page.inputValue('#code');

function onlyLocal(requests) {
  const away = requests.filter((u) => !/^(file|data|blob):/.test(u));
  assert.deepEqual(away, [], 'requests that left the page');
}

test('every sample page opens with its header, its rows and the stable ids, and fetches nothing', async () => {
  for (const name of sampleNames) {
    const { answers } = sample(name);
    const { page, context, requests, errors } = await open(tomlPage(name));
    assert.equal(await score(page), ` 0 / ${answers.length}`, name);
    assert.equal(await code(page), '', name);
    assert.equal(await page.$$eval('input.answer', (n) => n.length), answers.length, name);
    assert.equal(await page.$eval('#answer-1', (e) => e.labels.length), 1, `${name}: answer box label`);
    assert.equal(await word(page, 1), '?', name);
    assert.equal(await page.$eval('#feedback-1', (e) => e.getAttribute('aria-live')), 'polite', name);
    assert.ok(await page.$('#sauver'), name);
    assert.equal(!!(await page.$('#cacher')), name === 'images', `${name}: Cacher only in picture quizzes`);
    assert.equal(!!(await page.$('#picture-1')), name === 'images', name);
    assert.equal(!!(await page.$('#play-1')) && !!(await page.$('#stop-1')), name === 'audio' || name === 'video', name);
    assert.equal(!!(await page.$('#hint-1')), name !== 'texte', `${name}: hint lines in grid quizzes with answer mode > 1`);
    // The link opens only web and mail addresses; a bare host name gets http:// in front.
    assert.equal(await page.getAttribute('#link', 'href'), 'http://tamzo.example', name);
    await page.screenshot({ path: path.join(shots, `${name}-desktop.png`) });
    assert.deepEqual(errors, [], name);
    onlyLocal(requests);
    await context.close();
  }
});

test('typed answers get their words, colours, score and code; Tab grades and moves on', async () => {
  const { answers, codes } = sample('texte');
  const { page, context, requests } = await open(tomlPage('texte'));
  await answer(page, 1, `  ${answers[0].toUpperCase()}  `);
  assert.equal(await word(page, 1), 'BRAVO');
  assert.equal(await colour(page, 1), GREEN);
  assert.equal(await score(page), ' 1 / 10');
  assert.equal(await code(page), codes[0]);
  await answer(page, 2, answers[1].slice(0, -1));
  assert.equal(await word(page, 2), 'Quasiment');
  assert.equal(await colour(page, 2), AMBER);
  await answer(page, 3, 'zzzzzz', 'Tab');
  assert.equal(await word(page, 3), 'FAUX');
  assert.equal(await colour(page, 3), RED);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'answer-4');
  // Accents count, and what Windows-1252 cannot hold never matches.
  await answer(page, 4, answers[3].replace(/A/g, 'Ä'));
  assert.notEqual(await word(page, 4), 'BRAVO');
  assert.equal(await score(page), ' 1 / 10');
  // Typed as the player's edit box receives it: fullwidth letters become their best fit.
  await answer(page, 5, 'ＣＯＲＳＥ');
  assert.equal(await word(page, 5), 'BRAVO');
  onlyLocal(requests);
  await context.close();
});

test('F1 spreads an answer into every box not yet right', async () => {
  const { answers } = sample('texte');
  const { page, context } = await open(tomlPage('texte'));
  await answer(page, 1, answers[0]);
  await page.fill('#answer-2', answers[4]);
  await page.press('#answer-2', 'F1');
  assert.equal(await page.inputValue('#answer-1'), answers[0], 'a right box keeps its text');
  for (const box of [2, 3, 5, 10]) assert.equal(await page.inputValue(`#answer-${box}`), answers[4], `box ${box}`);
  assert.equal(await word(page, 5), 'BRAVO');
  assert.equal(await word(page, 3), 'FAUX');
  assert.equal(await score(page), ' 2 / 10');
  await context.close();
});

test('progress is kept in the browser, restored and regraded on reload, and moves to and from the progress file', async () => {
  const { answers, codes } = sample('texte');
  const { page, context } = await open(tomlPage('texte'));
  await answer(page, 1, answers[0]);
  await answer(page, 2, answers[1]);
  await page.fill('#answer-3', 'pas encore');  // typed, not graded: Sauver keeps it too
  await page.click('#sauver');
  await page.fill('#answer-6', 'sans Entrée');  // neither graded nor saved: leaving the page keeps it
  await page.reload();
  await page.waitForSelector('body[data-ready="1"]', { timeout: READY_TIMEOUT });
  assert.equal(await page.inputValue('#answer-2'), answers[1]);
  assert.equal(await word(page, 2), 'BRAVO');
  assert.equal(await page.inputValue('#answer-3'), 'pas encore');
  assert.equal(await word(page, 3), 'FAUX');
  assert.equal(await page.inputValue('#answer-6'), 'sans Entrée');
  assert.equal(await score(page), ' 2 / 10');
  assert.equal(await code(page), codes[1]);

  // Export: the Windows player's file, one CR LF line per box, Windows-1252.
  await page.click('#header details summary');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#exporter')]);
  const file = readFileSync(await download.path());
  const lines = [answers[0], answers[1], 'pas encore', '', '', 'sans Entrée', '', '', '', ''];
  assert.deepEqual(file, Buffer.from(lines.map((l) => `${l}\r\n`).join(''), 'latin1'));
  assert.equal(download.suggestedFilename(), 'texte.txt');

  // Import: a file written by the Windows player (accents in Windows-1252, a 70-byte line).
  const imported = Buffer.concat([Buffer.from(`${answers[0]}\r\n\r\n`, 'latin1'),
    Buffer.from('Mont blanc\r\n', 'latin1'), Buffer.from(`${'x'.repeat(70)}\r\n`, 'latin1')]);
  const importPath = path.join(scratch, 'progress.txt');
  writeFileSync(importPath, imported);
  await page.setInputFiles('#importer', importPath);
  await page.click('.message button:text-is("Remplacer")');
  await page.waitForFunction(() => document.getElementById('answer-4').value.length === 64, null, { timeout: READY_TIMEOUT });
  assert.equal(await page.inputValue('#answer-2'), '');
  assert.equal(await word(page, 2), '?');
  assert.equal(await word(page, 3), 'BRAVO');
  assert.equal(await score(page), ' 2 / 10');
  await context.close();
});

// A text quiz written for a test: its answers (one box per question) and the page's file name.
function textQuiz(name, answers, prompt = (n) => `Question ${n} ?`, link = '') {
  const questions = answers.map((a, i) => `[[question]]\nenonce = "${prompt(i + 1)}"\nreponse = "${a}"\n`).join('\n');
  const codes = answers.map((_, i) => `"code ${i + 1}"`).join(', ');
  const toml = `titre = "Essai"\nauteur = "Tamzo"\nexplications = ""\nlegende_reponse1 = ""\nlegende_reponse2 = ""\n` +
    `lien = "${link}"\npied_de_page = ""\ngenre = "texte"\nmode_reponse = 0\ncouleur_fond = "#5A5F96"\ncodes = [${codes}]\n\n${questions}`;
  const file = path.join(scratch, `${name}.toml`);
  writeFileSync(file, toml);
  return pageFrom(file, name);
}

async function reload(page) {
  await page.reload();
  await page.waitForSelector('body[data-ready="1"]', { timeout: READY_TIMEOUT });
}

async function exported(page) {
  await page.click('#header details summary');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#exporter')]);
  const file = readFileSync(await download.path());
  await page.click('#header details summary');
  return file;
}

const CP1252_HIGH = '€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008dŽ\u008f\u0090‘’“”•–—˜™š›œ\u009džŸ';
const latin1 = (bytes) => Array.from(bytes, (b) => (b >= 0x80 && b < 0xa0 ? CP1252_HIGH[b - 0x80] : String.fromCharCode(b))).join('');

test('a reload keeps the exact bytes of every box: words 0x80-0x9F stay solved, every byte 1-255 comes back', async () => {
  const answers = ['ŒUFS', 'cœur', 'l’été', '€uro', 'Ÿvette', 'À la – fin…'];
  const typed = ['Œufs', 'cœur', 'L’ÉTÉ', '€URO', 'Ÿvette', 'à la – FIN…'];
  const { page, context } = await open(textQuiz('octets', answers));
  for (let box = 1; box <= answers.length; ++box) await answer(page, box, typed[box - 1]);
  assert.equal(await score(page), ` ${answers.length} / ${answers.length}`);
  await reload(page);
  for (let box = 1; box <= answers.length; ++box) {
    assert.equal(await page.inputValue(`#answer-${box}`), typed[box - 1], `box ${box}`);
    assert.equal(await word(page, box), 'BRAVO', `box ${box}`);
  }
  assert.equal(await score(page), ` ${answers.length} / ${answers.length}`);

  // Every byte a progress file holds as text (tab, and 32-255) through an imported file, 64
  // bytes a line as the player reads it back; a line feed inside a line is part of its text.
  const all = [9, 10, ...Array.from({ length: 224 }, (_, i) => i + 32)];
  const lines = [0, 64, 128, 192].map((at) => Buffer.from(all.slice(at, at + 64)));
  const file = path.join(scratch, 'octets-all.txt');
  writeFileSync(file, Buffer.concat(lines.flatMap((l) => [l, Buffer.from('\r\n')])));
  await page.setInputFiles('#importer', file);
  await page.click('.message button:text-is("Remplacer")');
  await page.waitForFunction(() => document.getElementById('answer-1').value.length > 60, null, { timeout: READY_TIMEOUT });
  const wanted = Buffer.concat([...lines.flatMap((l) => [l, Buffer.from('\r\n')]), Buffer.from('\r\n\r\n')]);
  assert.deepEqual(await exported(page), wanted, 'as imported');
  await reload(page);
  assert.deepEqual(await exported(page), wanted, 'after a reload');
  for (let box = 1; box <= 4; ++box)
    assert.equal(await page.inputValue(`#answer-${box}`), latin1(lines[box - 1]).replace(/\n/g, ''), `box ${box} shows its characters`);

  // A box that leaves the focus unchanged keeps its bytes, the line feed included.
  await page.focus('#answer-1');
  await page.focus('#answer-2');
  assert.deepEqual(await exported(page), wanted, 'after leaving a box');
  await context.close();

  // All 255 values in one box, control bytes and CR included, as the page keeps them itself:
  // they come back through two reloads and a grading.
  const every = Array.from({ length: 255 }, (_, i) => i + 1);
  const { page: again, context: second } = await open(textQuiz('octets', answers), undefined, (text) => {
    if (localStorage.getItem('seeded')) return;
    localStorage.setItem('seeded', '1');
    localStorage.setItem('tamzo:octets.txt', JSON.stringify([text]));
  }, String.fromCharCode(...every));
  const firstLine = Buffer.concat([Buffer.from(every), Buffer.from('\r\n')]);
  for (const step of ['first load', 'reload', 'second reload']) {
    if (step !== 'first load') await reload(again);
    assert.deepEqual((await exported(again)).subarray(0, 257), firstLine, step);
  }
  await answer(again, 1, '');
  await answer(again, 2, 'cœur');
  assert.deepEqual((await exported(again)).subarray(0, 2), Buffer.from('\r\n'), 'an emptied box is empty');
  await second.close();
});

test('importing refuses what is not this quiz\'s progress file, and asks before replacing typed answers', async () => {
  const { answers } = sample('texte');
  const { page, context } = await open(tomlPage('texte'));
  await answer(page, 1, answers[0]);
  await page.fill('#answer-2', 'tapé');
  const png = readFileSync(path.join(need('TAMZO_SAMPLES'), 'images', 'pictures', 'q4_triangle.png'));
  const cases = [
    ['vide.txt', Buffer.alloc(0), /« vide\.txt » est vide/],
    ['image.png', png, /« image\.png » n'est pas un fichier de progression : il contient des données binaires/],
    ['autre.txt', Buffer.from('a\r\n'.repeat(11)), /il a 11 lignes pour 10 cases/],
    ['long.txt', Buffer.from(`${'x'.repeat(260)}\r\n`), /dépasse 259 caractères/],
  ];
  for (const [name, bytes, message] of cases) {
    const file = path.join(scratch, name);
    writeFileSync(file, bytes);
    await page.setInputFiles('#importer', file);
    await page.waitForSelector('.message', { timeout: READY_TIMEOUT });
    assert.match(await page.textContent('.message'), message, name);
    assert.match(await page.textContent('.message'), /Les réponses n'ont pas été remplacées/, name);
    if (name === 'image.png') await page.screenshot({ path: path.join(shots, 'import-refused.png') });
    await page.click('.message button:text-is("OK")');
    assert.equal(await page.inputValue('#answer-1'), answers[0], name);
    assert.equal(await page.inputValue('#answer-2'), 'tapé', name);
    assert.equal(await score(page), ' 1 / 10', name);
  }
  // A good file over typed answers: "Annuler" keeps them, "Remplacer" takes the file's.
  const good = path.join(scratch, 'texte.txt');
  writeFileSync(good, Buffer.from(`\r\n${answers[1]}\r\n`, 'latin1'));
  await page.setInputFiles('#importer', good);
  assert.match(await page.textContent('.message'), /Remplacer les réponses déjà tapées par celles du fichier « texte\.txt » \?/);
  await page.click('.message button:text-is("Annuler")');
  assert.equal(await page.inputValue('#answer-1'), answers[0]);
  await page.setInputFiles('#importer', good);
  await page.click('.message button:text-is("Remplacer")');
  assert.equal(await page.inputValue('#answer-1'), '');
  assert.equal(await word(page, 2), 'BRAVO');
  await reload(page);
  assert.equal(await page.inputValue('#answer-2'), answers[1], 'the import is kept');
  assert.equal(await score(page), ' 1 / 10');
  await context.close();
});

test('progress is kept under the page\'s file name: a reworded quiz written to the same page keeps its answers box by box', async () => {
  const answers = ['Seine', 'Toulouse', 'Alsace'];
  const first = textQuiz('renomme', answers);
  const { page, context } = await open(first);
  await answer(page, 1, 'seine');
  await answer(page, 3, 'alsac');
  textQuiz('renomme', [...answers, 'Corse'], (n) => (n === 2 ? 'Une autre question, reformulée ?' : `Question ${n} ?`));
  await reload(page);
  assert.equal(await page.textContent('#prompt-2'), 'Une autre question, reformulée ?');
  assert.equal(await page.inputValue('#answer-1'), 'seine');
  assert.equal(await word(page, 1), 'BRAVO');
  assert.equal(await page.inputValue('#answer-3'), 'alsac');
  assert.equal(await word(page, 3), 'Quasiment');
  assert.equal(await score(page), ' 1 / 4');
  await context.close();
});

test('F1 belongs to the page wherever the focus is; the browser never takes it', async () => {
  const { page, context } = await open(tomlPage('texte'));
  await page.evaluate(() => {
    window.f1Kept = [];
    window.addEventListener('keydown', (e) => { if (e.key === 'F1') window.f1Kept.push(e.defaultPrevented); });
  });
  for (const target of ['#sauver', '#link', '#answer-3']) {
    await page.focus(target);
    await page.keyboard.press('F1');
  }
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('F1');
  assert.deepEqual(await page.evaluate(() => window.f1Kept), [true, true, true, true]);
  assert.equal(context.pages().length, 1, 'no help page opened');
  await context.close();
});

test('Shift+Tab never leaves the focused box under the sticky header', async () => {
  const many = Array.from({ length: 96 }, (_, i) => `reponse ${i + 1}`);
  const cases = [
    [tomlPage('texte'), { width: 768, height: 500 }], [tomlPage('texte'), { width: 1366, height: 400 }],
    [tomlPage('images'), { width: 768, height: 500 }], [tomlPage('video'), { width: 1366, height: 400 }],
    [textQuiz('quatre-vingt-seize', many), { width: 1920, height: 1080 }],
  ];
  for (const [file, viewport] of cases) {
    const { page, context } = await open(file, viewport);
    const boxes = await page.$$eval('input.answer', (n) => n.length);
    await page.focus(`#answer-${boxes}`);
    for (let step = 0; step < boxes + 4; ++step) {
      const where = await page.evaluate(() => {
        const node = document.activeElement;
        if (!node.closest('main')) return null;
        const header = document.getElementById('header').getBoundingClientRect();
        const box = node.getBoundingClientRect();
        return { id: node.id, top: box.top, bottom: box.bottom, header: header.bottom, height: innerHeight };
      });
      if (where) {
        const name = `${path.basename(file)} ${viewport.width}x${viewport.height} ${where.id}`;
        assert.ok(where.top >= where.header, `${name}: top ${where.top} under the header (${where.header})`);
        assert.ok(where.bottom <= where.height, `${name}: below the window`);
      }
      await page.keyboard.press('Shift+Tab');
    }
    await context.close();
  }
});

// axe-core on every sample, as it opens and once words of every kind, hint lines and answer
// pictures show: no serious or critical violation (contrast included).
async function seriousViolations(page) {
  await page.addScriptTag({ content: AXE });
  const results = await page.evaluate(() => window.axe.run(document));
  return results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id}: ${v.nodes.map((n) => `${n.target} ${n.any.map((a) => a.message).join(' ')}`).join(' | ')}`);
}

test('accessibility: axe-core finds no serious or critical violation on the samples; text boxes are labelled by their question', async () => {
  for (const name of sampleNames) {
    const { answers } = sample(name);
    const { page, context } = await open(tomlPage(name));
    assert.deepEqual(await seriousViolations(page), [], `${name} as it opens`);
    await answer(page, 1, answers[0]);
    await answer(page, 2, answers[1].slice(0, -1));
    await answer(page, 3, 'zzzz');
    await answer(page, 4, [...answers[3]].reverse().join(''));
    assert.deepEqual(await seriousViolations(page), [], `${name} in play`);
    await context.close();
  }
  const { page, context } = await open(tomlPage('texte'));
  assert.equal(await page.$eval('#answer-1', (e) => e.labels[0].textContent), 'Quel fleuve traverse Paris ?');
  await context.close();
});

// What overlaps, runs past the window's width or is cut inside its box, in the page as shown.
async function layoutProblems(page) {
  return page.evaluate(() => {
    const problems = [];
    const width = document.documentElement.clientWidth;
    if (document.documentElement.scrollWidth > width) problems.push(`the page is ${document.documentElement.scrollWidth} px wide in ${width}`);
    const shown = (n) => {
      const style = getComputedStyle(n);
      const r = n.getBoundingClientRect();
      return style.visibility !== 'hidden' && r.width > 0 && r.height > 0 && !n.closest('[hidden]');
    };
    const selector = '#score, #code, #title, #explanations, #link, .author, #sauver, .transfer summary, .cacher, .number, .prompt, ' +
      'input.answer, .word, .caption, .picture, video, .clip-note, .transport button, .hint';
    const nodes = [...document.querySelectorAll(selector)].filter(shown);
    const name = (n) => n.id ? `#${n.id}` : `${n.className || n.tagName} in ${n.closest('[id]')?.id}`;
    for (const n of nodes) {
      const r = n.getBoundingClientRect();
      if (r.right > width + 0.5 || r.left < -0.5) problems.push(`${name(n)} runs past the window (${Math.round(r.left)}-${Math.round(r.right)})`);
      // Typed text longer than its box scrolls inside it, as in the player's edit box; the code
      // box and every label must show their whole text.
      const clipped = n.scrollWidth > n.clientWidth + 1 && !n.matches('input.answer');
      if (clipped && (n.matches('input') || getComputedStyle(n).overflowX !== 'visible')) problems.push(`${name(n)} cut ("${n.value || n.textContent}")`);
    }
    for (let i = 0; i < nodes.length; ++i) {
      for (let j = i + 1; j < nodes.length; ++j) {
        const a = nodes[i], b = nodes[j];
        if (a.contains(b) || b.contains(a)) continue;
        const p = a.getBoundingClientRect(), q = b.getBoundingClientRect();
        const w = Math.min(p.right, q.right) - Math.max(p.left, q.left), h = Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top);
        if (w > 1 && h > 1) problems.push(`${name(a)} and ${name(b)} overlap`);
      }
    }
    return problems;
  });
}

const SCREENS = [[390, 844], [768, 1024], [1366, 768], [1920, 1080]];

// A two-answer picture quiz with long captions and words of every length in play.
function longCaptionsQuiz() {
  const dir = path.join(scratch, 'captions');
  const source = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'tests', 'e2e', 'quizzes');
  cpSync(path.join(source, 'pictures'), path.join(dir, 'pictures'), { recursive: true });
  const toml = readFileSync(path.join(source, 'pictures_two.toml'), 'utf8')
    .replace('legende_reponse1 = "Couleur"', 'legende_reponse1 = "Couleur dominante de l\'image"')
    .replace('legende_reponse2 = "Nombre"', 'legende_reponse2 = "Nombre de côtés visibles"')
    .replace('reponses = ["vert", "deux"]', 'reponses = ["vert tendre printanier", "deux"]');
  writeFileSync(path.join(dir, 'quiz.toml'), toml);
  return pageFrom(path.join(dir, 'quiz.toml'), 'captions');
}

test('layout: every sample at four screen sizes, nothing overlaps, runs past the width or is cut', async () => {
  const pages = [...sampleNames.map((name) => [name, tomlPage(name)]), ['captions', longCaptionsQuiz()]];
  const failures = [];
  for (const [name, file] of pages) {
    for (const [width, height] of SCREENS) {
      const { page, context } = await open(file, { width, height });
      // Words of every width: the longest, "y a de l'idée", and "Anagramme".
      if (name === 'captions') {
        await answer(page, 1, 'ogure');
        await answer(page, 3, 'vert tendre printaxyz');
        await answer(page, 2, 'un');
      } else {
        const { answers, codes } = sample(name);
        await answer(page, 1, answers[0]);
        await answer(page, 2, [...answers[1]].reverse().join(''));
        await answer(page, 3, 'zzzz');
        assert.equal(await code(page), codes[0]);
      }
      await page.screenshot({ path: path.join(shots, `layout-${name}-${width}x${height}.png`), fullPage: true });
      for (const problem of await layoutProblems(page)) failures.push(`${name} ${width}x${height}: ${problem}`);
      await context.close();
    }
  }
  assert.deepEqual(failures, []);

  // A link the page will not open reads as plain text, not as a link.
  const { page, context } = await open(textQuiz('lien-refuse', ['Seine'], undefined, 'javascript:alert(1)'));
  assert.equal(await page.$eval('#link', (e) => e.tagName), 'SPAN');
  assert.deepEqual(await page.$eval('#link', (e) => [getComputedStyle(e).textDecorationLine, getComputedStyle(e).color]), ['none', 'rgb(0, 0, 0)']);
  await context.close();
});

test('picture quiz: answer pictures and hints on solving, Cacher collapses a found row and brings it back', async () => {
  const { answers } = sample('images');
  const { page, context } = await open(tomlPage('images'));
  const top = async (id) => (await page.locator(`#${id}`).boundingBox()).y;
  const before4 = await top('answer-4');
  // PNG pictures are decoded by the core's PNG decoder into a canvas, JPEG by the browser;
  // both take the size the player fits them to.
  assert.equal(await page.$eval('#picture-4', (e) => e.tagName), 'CANVAS');
  assert.equal(await page.$eval('#picture-1', (e) => e.tagName), 'IMG');
  await page.waitForFunction(() => document.getElementById('picture-1').dataset.fitted, null, { timeout: READY_TIMEOUT });
  await page.waitForFunction(() => document.getElementById('picture-4').dataset.drawn, null, { timeout: READY_TIMEOUT });
  assert.equal(await page.$eval('#picture-4', (e) => e.getContext('2d').getImageData(130, 130, 1, 1).data[3]), 255);
  assert.equal(await page.isVisible('#hint-1'), false);
  for (let q = 1; q <= 3; ++q) await answer(page, q, answers[q - 1]);
  assert.equal(await page.isVisible('#hint-1'), true, 'answer mode 3 shows the hint');
  assert.equal(await page.$eval('#picture-1', (e) => e.dataset.answer), '1', 'and the answer picture');
  await page.check('#cacher');
  assert.equal(await page.isVisible('#question-1'), false);
  assert.equal(await page.isVisible('#picture-4'), true);
  assert.ok(await top('answer-4') < before4 - 100, 'the rows below move up');
  await page.uncheck('#cacher');
  assert.equal(await page.isVisible('#picture-1'), true);
  assert.equal(await top('answer-4'), before4);
  await context.close();
});

test('pictures take their fitted size at once and are decoded only when they come near the view', async () => {
  const dir = path.join(scratch, 'many-pictures');
  const source = path.join(need('TAMZO_SAMPLES'), 'images', 'pictures');
  cpSync(source, path.join(dir, 'pictures'), { recursive: true });
  // A photo of 640 x 480 is larger than the part of a file read for its size.
  execFileSync('convert', ['-seed', '1', '-size', '640x480', 'plasma:fractal', '-quality', '92', path.join(dir, 'pictures', 'photo.jpg')]);
  const pictures = ['q1_france.jpg', 'q4_triangle.png', 'photo.jpg'];
  let toml = 'titre = "Beaucoup"\nauteur = "Tamzo"\nexplications = ""\nlegende_reponse1 = ""\nlegende_reponse2 = ""\nlien = ""\n' +
    'pied_de_page = ""\ngenre = "images"\nmode_reponse = 0\ncouleur_fond = "#5A5F96"\ncodes = [' +
    Array.from({ length: 60 }, (_, i) => `"c${i + 1}"`).join(', ') + ']\n';
  for (let q = 1; q <= 60; ++q) toml += `\n[[question]]\nreponse = "reponse ${q}"\nimage = "pictures/${pictures[(q - 1) % 3]}"\n`;
  writeFileSync(path.join(dir, 'quiz.toml'), toml);
  const { page, context } = await open(pageFrom(path.join(dir, 'quiz.toml'), 'many-pictures'));
  const state = (q) => page.$eval(`#picture-${q}`, (e) => ({ fitted: e.dataset.fitted, drawn: e.tagName === 'IMG' ? !!e.getAttribute('src') : !!e.dataset.drawn }));
  await page.waitForFunction(() => document.getElementById('picture-2').dataset.drawn, null, { timeout: READY_TIMEOUT });
  assert.deepEqual(await state(1), { fitted: '260x195', drawn: true });
  assert.deepEqual(await state(3), { fitted: '260x195', drawn: true }, 'a photo');
  for (const q of [58, 59, 60]) assert.equal((await state(q)).drawn, false, `picture ${q} is not decoded far below the view`);
  assert.deepEqual((await state(58)).fitted, (await state(1)).fitted, 'but already has its size');
  await answer(page, 1, 'reponse 1');
  assert.equal(await word(page, 1), 'BRAVO', 'the first box works before the last pictures are drawn');
  await page.locator('#answer-59').scrollIntoViewIfNeeded();
  await page.waitForFunction(() => document.getElementById('picture-59').dataset.drawn, null, { timeout: READY_TIMEOUT });
  await page.waitForFunction(() => document.getElementById('picture-58').complete && document.getElementById('picture-58').naturalWidth > 0, null, { timeout: READY_TIMEOUT });
  await context.close();
});

test('audio quiz: play starts the clip, stop ends it', async () => {
  const { page, context, requests } = await open(tomlPage('audio'));
  // As in the player, Tab runs through a question's boxes, then its play and stop buttons.
  await page.focus('#answer-1');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'play-1');
  await page.click('#play-1');
  await page.waitForFunction(() => {
    const clip = document.getElementById('clip-1');
    return !clip.paused && clip.currentTime > 0;
  }, null, { timeout: READY_TIMEOUT });
  await page.click('#stop-1');
  assert.equal(await page.$eval('#clip-1', (e) => e.paused), true);
  // A format the browser cannot play says so instead of failing silently.
  await page.click('#play-4');
  await page.waitForSelector('#clip-note-4:not([hidden])', { timeout: READY_TIMEOUT });
  onlyLocal(requests);
  await context.close();
});

// Clips a current browser plays, made by ffmpeg for the test: H.264 in MP4 and VP8 in WebM.
function makeClip(file, codecArgs) {
  execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'testsrc=size=160x120:rate=10:duration=2',
    '-f', 'lavfi', '-i', 'sine=frequency=440:duration=2', ...codecArgs, '-shortest', file]);
}

test('video: the clips the browser can play play, the others say so on their row before play; tamzo-pack names each format', async () => {
  const dir = path.join(scratch, 'video-formats');
  mkdirSync(path.join(dir, 'clips'), { recursive: true });
  makeClip(path.join(dir, 'clips', 'a.mp4'), ['-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-c:a', 'aac']);
  makeClip(path.join(dir, 'clips', 'b.webm'), ['-c:v', 'libvpx', '-c:a', 'libopus']);
  const samples = path.join(need('TAMZO_SAMPLES'), 'video', 'clips');
  writeFileSync(path.join(dir, 'clips', 'c.avi'), readFileSync(path.join(samples, 'q1_rouge.avi')));
  writeFileSync(path.join(dir, 'clips', 'd.wmv'), readFileSync(path.join(samples, 'q3_bleu.wmv')));
  writeFileSync(path.join(dir, 'clips', 'e.wma'), readFileSync(path.join(need('TAMZO_SAMPLES'), 'audio', 'clips', 'q4_soleil.wma')));
  const clips = ['a.mp4', 'b.webm', 'c.avi', 'd.wmv', 'e.wma'];
  const toml = 'titre = "Formats"\nauteur = "Tamzo"\nexplications = ""\nlegende_reponse1 = ""\nlegende_reponse2 = ""\nlien = ""\n' +
    'pied_de_page = ""\ngenre = "video"\nmode_reponse = 0\ncouleur_fond = "#4B4B6E"\ncodes = ["1", "2", "3", "4", "5"]\n\n' +
    clips.map((c, i) => `[[question]]\nreponse = "r${i + 1}"\nclip = "clips/${c}"\n`).join('\n');
  writeFileSync(path.join(dir, 'quiz.toml'), toml);
  const out = path.join(dir, 'formats.html');
  const made = spawnSync(need('TAMZO_PACK'), ['html', path.join(dir, 'quiz.toml'), '-o', out], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  const warned = made.stderr.split('\n').filter((l) => /que les navigateurs ne lisent pas/.test(l));
  assert.deepEqual(warned.map((l) => l.match(/question (\d+): clip (\S+)/).slice(1).join(' ')), ['3 AVI', '4 WMV', '5 WMA']);

  const { page, context, errors } = await open(out, { width: 1366, height: 900 });
  // Before any play: the rows that cannot play say so, the others show their first picture.
  for (const [q, text] of [[3, 'Clip AVI'], [4, 'Clip WMV'], [5, 'Clip WMA']]) {
    assert.equal(await page.isVisible(`#clip-note-${q}`), true, `question ${q}`);
    assert.match(await page.textContent(`#clip-note-${q}`), new RegExp(`${text} : ce navigateur ne sait pas le lire`));
  }
  for (const q of [1, 2]) {
    assert.equal(await page.isVisible(`#clip-note-${q}`), false, `question ${q}`);
    await page.waitForFunction((n) => document.getElementById(`clip-${n}`).readyState >= 2, q, { timeout: READY_TIMEOUT });
  }
  await page.screenshot({ path: path.join(shots, 'video-formats.png') });
  for (const q of [1, 2]) {
    await page.click(`#play-${q}`);
    await page.waitForFunction((n) => { const c = document.getElementById(`clip-${n}`); return !c.paused && c.currentTime > 0; }, q, { timeout: READY_TIMEOUT });
  }
  await page.click('#stop-2');
  assert.equal(await page.$eval('#clip-2', (e) => e.paused), true);
  assert.deepEqual(errors, []);
  await context.close();

  // unpack names each clip for what it is (the player built beside the sample executables).
  const unpacked = path.join(scratch, 'formats-unpacked');
  const exe = path.join(dir, 'formats.exe');
  const player = path.join(need('TAMZO_SAMPLE_EXES'), '..', 'player', 'tamzo.exe');
  execFileSync(need('TAMZO_PACK'), ['build', path.join(dir, 'quiz.toml'), '-o', exe, '--player', player], { stdio: ['ignore', 'ignore', 'pipe'] });
  execFileSync(need('TAMZO_PACK'), ['unpack', exe, '-o', unpacked], { stdio: ['ignore', 'ignore', 'pipe'] });
  const named = [...readFileSync(path.join(unpacked, 'quiz.toml'), 'utf8').matchAll(/^clip = "(.*)"$/gm)].map((m) => path.extname(m[1]));
  assert.deepEqual(named, ['.mp4', '.webm', '.avi', '.wmv', '.wma']);
});

test('phone width: one column, boxes usable by touch', async () => {
  for (const name of sampleNames) {
    const { page, context } = await open(tomlPage(name), { width: 390, height: 844 });
    const first = await page.locator('#answer-1').boundingBox();
    const second = await page.locator('#answer-2').boundingBox();
    assert.ok(second.y > first.y + first.height, `${name}: question 2 below question 1`);
    assert.ok(first.x + first.width <= 390, `${name}: box inside the screen`);
    assert.ok(first.height >= 30, `${name}: box tall enough to touch`);
    await page.screenshot({ path: path.join(shots, `${name}-phone.png`), fullPage: false });
    await context.close();
  }
});

// The state a page shows after a fixed round of answers: first right, second near, third wrong.
async function playRound(file, answers) {
  const { page, context } = await open(file);
  await answer(page, 1, answers[0]);
  await answer(page, 2, answers[1].slice(0, -1));
  await answer(page, 3, 'zzzz');
  const state = {
    title: await page.title(), header: await page.textContent('#header'),
    words: [await word(page, 1), await word(page, 2), await word(page, 3)],
    score: await score(page), code: await code(page),
    pictures: await page.$$eval('.picture', (n) => n.map((e) => e.dataset.fitted || e.className)),
  };
  await context.close();
  return state;
}

// The end-to-end tests' own quizzes (two answers per question, answer mode 4), beside this file.
const testQuiz = (name) => pageFrom(path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'tests', 'e2e', 'quizzes', `${name}.toml`), name);

test('two answers: a question counts once both boxes are right; a found row collapses, a last row of one never', async () => {
  const answers = [['rouge', 'un'], ['vert', 'deux'], ['bleu', 'trois'], [], [], [], ['rose', 'sept']];
  const { page, context } = await open(testQuiz('pictures_two'));
  assert.equal(await page.$$eval('input.answer', (n) => n.length), 14);
  assert.equal(await page.textContent('#question-1 .caption'), 'Couleur');
  await answer(page, 1, 'rouge');
  assert.equal(await word(page, 1), 'BRAVO');
  assert.equal(await score(page), ' 0 / 7');
  await answer(page, 2, 'un');
  assert.equal(await score(page), ' 1 / 7');
  assert.equal(await code(page), 'code 1');
  for (const q of [2, 3, 7]) {
    await answer(page, 2 * q - 1, answers[q - 1][0]);
    await answer(page, 2 * q, answers[q - 1][1]);
  }
  assert.equal(await score(page), ' 4 / 7');
  await page.check('#cacher');
  for (const q of [1, 2, 3]) assert.equal(await page.isVisible(`#question-${q}`), false, `question ${q}`);
  assert.equal(await page.isVisible('#answer-13'), true, 'question 7 keeps its boxes');
  assert.equal(await page.isVisible('#picture-7'), false, 'but loses its picture');
  await page.uncheck('#cacher');
  assert.equal(await page.isVisible('#picture-7'), true);
  await context.close();
});

test('answer mode 4: every hint line shows once the whole quiz is found, unless Cacher is on', async () => {
  const answers = ['rouge', 'vert', 'bleu', 'jaune', 'violet', 'orange', 'rose'];
  for (const hide of [false, true]) {
    const { page, context } = await open(testQuiz('pictures_end4'));
    if (hide) await page.check('#cacher');
    for (let q = 1; q < 7; ++q) await answer(page, q, answers[q - 1]);
    assert.equal(await page.isVisible('#hint-1'), false, 'nothing before the end');
    await answer(page, 7, answers[6]);
    assert.equal(await page.isVisible('#hint-7'), !hide);
    await context.close();
  }
});

const exeDir = process.env.TAMZO_SAMPLE_EXES;
test('the page converted from each sample executable plays like the page from its TOML', { skip: !exeDir && 'TAMZO_SAMPLE_EXES not set' }, async () => {
  for (const name of sampleNames) {
    const { answers } = sample(name);
    const fromToml = await playRound(tomlPage(name), answers);
    const fromExe = await playRound(pageFrom(path.join(exeDir, `${name}.exe`), `${name}-exe`), answers);
    assert.deepEqual(fromExe, fromToml, name);
  }
});

// An executable whose link block is not in a .tzlink section: the section is renamed, so the
// block must be found by scanning the initialised data.
test('an executable without .tzlink still gives its link, by scanning its data', { skip: !exeDir && 'TAMZO_SAMPLE_EXES not set' }, async () => {
  const exe = readFileSync(path.join(exeDir, 'texte.exe'));
  const at = exe.indexOf(Buffer.from('.tzlink\0', 'latin1'));
  assert.ok(at > 0);
  exe.write('.data9\0\0', at, 'latin1');
  const renamed = path.join(scratch, 'renamed.exe');
  writeFileSync(renamed, exe);
  const { page, context } = await open(pageFrom(renamed, 'renamed'));
  assert.equal(await page.textContent('#link'), 'tamzo.example');
  assert.equal(await page.textContent('#footer'), 'Exemple livré avec Tamzo');
  await context.close();
  // unpack finds it the same way.
  const unpacked = path.join(scratch, 'renamed-unpacked');
  execFileSync(need('TAMZO_PACK'), ['unpack', renamed, '-o', unpacked], { stdio: ['ignore', 'ignore', 'pipe'] });
  assert.match(readFileSync(path.join(unpacked, 'quiz.toml'), 'utf8'), /^lien = "tamzo\.example"$/m);
  // With the block itself gone as well, the page gets an empty link and the tool says so.
  const blank = Buffer.from(exe);
  const linkAt = blank.indexOf(Buffer.from(pagePackageLink(path.join(scratch, 'renamed.html'))));
  assert.ok(linkAt > 0);
  blank.fill(0, linkAt, linkAt + 70);
  const blankPath = path.join(scratch, 'blank.exe');
  writeFileSync(blankPath, blank);
  const out = path.join(scratch, 'blank.html');
  const warning = spawnSync(need('TAMZO_PACK'), ['html', blankPath, '-o', out], { encoding: 'utf8' });
  assert.equal(warning.status, 0);
  assert.match(warning.stderr, /avertissement: pas de bloc du lien/);
  assert.ok(existsSync(out));
});

function pagePackageLink(file) {
  const html = readFileSync(file, 'latin1');
  const pkg = JSON.parse(html.match(/id="tamzo-package">([^<]*)</)[1]);
  return Buffer.from(pkg.link, 'base64').subarray(0, 40);
}
