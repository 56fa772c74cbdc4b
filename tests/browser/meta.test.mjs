// The meta-game in the browser: the shop, the wheel of fortune and the offline gift, each on a
// storage of its own, pressed with touches.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedGame, GamePage, solve } from './browser.js';

const served = servedGame();

const mainScreen = (game) => game.until('the main screen', (p) => p.widget.drawn, 'Canvas/Main/Play');

test('the shop sells a sponge for gems, and the purchase is kept across a reload', async () => {
  const context = await served.browser.createBrowserContext();
  const game = await GamePage.open(context, served.url);
  const start = await mainScreen(game);
  await game.tap('Canvas/Main/Shop');
  await game.until('the shop', (p) => p.widget.reach, 'Canvas/SpongeMenu/Page1/Buy');
  const price = Number((await game.probe('Canvas/SpongeMenu/Page1/Buy/Price')).widget.text);
  assert.ok(price > 0 && price <= start.gems, `a new player can pay the first sponge (${price} of ${start.gems} gems)`);
  await game.tap('Canvas/SpongeMenu/Page1/Buy');
  const bought = await game.until('the purchase', (p) => p.gems === start.gems - price && p.durable);
  assert.equal(bought.sponges, start.sponges + 1);
  await game.load();
  const back = await mainScreen(game);
  assert.deepEqual([back.gems, back.sponges], [bought.gems, bought.sponges]);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('an epic building ends on the wheel of fortune, whose spin pays its prize', async () => {
  const context = await served.browser.createBrowserContext();
  // Level 10 is the first epic building; the page's ?play= starts it from the main screen.
  const game = await GamePage.open(context, `${served.url}?play=10`);
  await mainScreen(game);
  await game.playLevel(solve('content/Resources/Levels_0/0010.json'));
  const spin = 'Canvas/Win/WheelHolder/WheelOfFortune/Spin';
  const ready = await game.untilNoCard('the wheel', (p) => p.widget.reach, spin);
  await game.tap(spin);
  // Three slots hold gems, the fourth a reward sponge.
  await game.untilNoCard('the prize', (p) => (p.gems > ready.gems || p.sponges > ready.sponges) && p.durable);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('a player back after a while away is offered the offline gift, and its claim pays', async () => {
  const context = await served.browser.createBrowserContext();
  let game = await GamePage.open(context, served.url);
  await mainScreen(game);
  await game.page.close();  // leaving: the game writes down when, and the page makes it last
  // Back ten minutes later (the gift wants a minute at least: the tuning's minOfflineGiftLeaveTime).
  game = await GamePage.open(context, served.url, { clockAhead: 600 });
  const gift = ['Canvas/OfflineGift/Claim', 'Canvas/OfflineGift/ClaimAd'];
  const offered = await game.until('the gift', (p) => p.widget.drawn, 'Canvas/OfflineGift/Amount');
  const amount = Number(offered.widget.text);
  assert.ok(amount > 0, `the gift is ${offered.widget.text}`);
  const times = Number(/(\d+)/.exec((await game.probe('Canvas/OfflineGift/ClaimAd/Caption')).widget.text)?.[1]);
  // The plain claim, or the one with a video ("Claim X3") once a video is in.
  const paid = await game.pressUntil('the gift to be paid', gift, (p) => p.gems > offered.gems && p.durable);
  assert.ok([amount, times * amount].includes(paid.gems - offered.gems), `${paid.gems - offered.gems} gems of a gift of ${amount}`);
  assert.deepEqual(game.errors, []);
  await context.close();
});
