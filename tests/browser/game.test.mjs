// The browser version played as a phone's browser would: headless Chromium, touches, the page's
// own storage. Run by scripts/test after the web build (scripts/web --no-serve).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { servedGame, GamePage, solve, desktopPicture } from './browser.js';

const served = servedGame();

test('level 1 is played with touches, claimed, and kept across a reload; a second tab is told the game runs', async () => {
  const game = await GamePage.open(served.browser, served.url);
  assert.equal(await game.notice(), '', 'the game starts in the first tab');
  const start = await game.until('the main screen', (p) => p.widget.drawn, 'Canvas/Main/Play');
  assert.equal((await game.probe('Canvas/Hud/LevelText')).widget.text, 'Level 1');
  const balance = start.gems;

  await game.tap('Canvas/Main/Play');
  await game.playLevel(solve('content/Resources/Levels_0/0001.json'));
  await game.takeReward();
  const claimed = await game.until('the claim to count in and the main screen to come back',
    (p) => p.gems > balance && p.widget.drawn, 'Canvas/Main/Play');
  assert.equal((await game.probe('Canvas/Hud/LevelText')).widget.text, 'Level 2');
  await game.until('the save to reach the browser\'s storage', (p) => p.durable);
  // The first touch let the page sound; the slides, the win and the claim played their sounds.
  const sound = await game.sound();
  assert.equal(sound.state, 'running');
  assert.ok(sound.started > 0, `${sound.started} sounds were started`);

  await game.load();
  const back = await game.until('the main screen after the reload', (p) => p.widget.drawn, 'Canvas/Main/Play');
  assert.equal(back.gems, claimed.gems, 'the balance is kept');
  assert.equal((await game.probe('Canvas/Hud/LevelText')).widget.text, 'Level 2', 'level 2 comes next');

  const second = await GamePage.open(served.browser, served.url);
  assert.match(await second.notice(), /already running in another tab/);
  assert.deepEqual(await second.probe(), {}, 'the second tab builds no game');
  await second.page.close();
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

test('the settings offer no Quit in a browser', async () => {
  // A storage of its own: the first test's tab may still hold the data lock as it closes.
  const context = await served.browser.createBrowserContext();
  const game = await GamePage.open(context, served.url);
  await game.until('the main screen', (p) => p.widget.drawn, 'Canvas/Main/Play');
  await game.tap('Canvas/Main/Settings');
  await game.until('the settings', (p) => p.widget.drawn, 'Canvas/Settings/Window/Close');
  const quit = await game.probe('Canvas/Settings/Window/Quit');
  assert.equal(quit.widget.exists, true);
  assert.equal(quit.widget.drawn, false);
  await context.close();
});

test('the main screen is drawn as the desktop\'s window draws it', async () => {
  const desktop = desktopPicture(served.url, 'wait-until main-view\nwait 2\n');
  const context = await served.browser.createBrowserContext();
  const game = await GamePage.open(context, served.url);
  await game.until('the main screen', (p) => p.widget.drawn, 'Canvas/Main/Play');
  // SwiftShader and Mesa's llvmpipe rasterise edges and filter pictures a little differently:
  // about 130 pixels differ by more than 2 %, along the building's edges. A label, a picture or
  // a wall drawn wrong or not at all is thousands. Up to 0.1 % of the pixels (518) may differ,
  // once the screen has settled (its curtain gone, as the desktop's picture is taken).
  const most = 5;  // of 255: 2 %
  let seen;
  for (const end = Date.now() + 60000; Date.now() < end; await sleep(250)) {
    seen = await game.differingPixels(desktop, most);
    if (seen.differing >= 0 && seen.differing <= seen.total / 1000) break;
  }
  assert.ok(seen.differing >= 0, seen.why);
  assert.ok(seen.differing <= seen.total / 1000, `${seen.differing} of ${seen.total} pixels differ by more than ${most} of 255`);
  assert.deepEqual(game.errors, []);
  await context.close();
});
