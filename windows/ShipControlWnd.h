// The ship control panel below the radar: helm, sails, gun selection and fire control.
#pragma once

// The panel arrives with its pictures and mouse input; the fire-control state it sets belongs
// to the game (CGame::FireControl), because every peer expands fire orders with it.
class CShipControlWnd {};
