-- The simulated bench's station in a copy of the delivered database: its settings record.
-- Read by tools/simbench.sh and the black-box tests before simbench.sql (its plan and sample).
--
-- Station: force gauge on COM 5 and travel sensor on COM 6, both device code 24 (streams one
-- value a line) at 9600 baud (BaudTxt code 4); motor controller type 1 on COM 7. Reserve
-- positions: 1 hints, 3 motor connected, 6 large result panel, 9 second channel used. The
-- protocols name the instrument of the record: the force gauge, not the delivered amplifier.
UPDATE SetUpSt SET CodeGeraet = 24, CodeCOM = 5, CodeBaud = 4, CodeGeraet2 = 24, CodeCOM2 = 6, CodeBaud2 = 4,
    MotorCom = 7, MotorTyp = 1, MaxKraft = 1000, Reserve = '101001001000000000000000000000',
    Messgeraet = 'Kraftmessgerät (Simulation)';
